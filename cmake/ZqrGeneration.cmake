# One scene library generation per program: both generations define the same
# C entry points and each keeps its own library state, so a program that links
# both would bind calls to whichever the linker met first. Each generation's
# library carries its number as a compatible interface property; a target
# that links libraries of two generations fails when the build is generated.
function(zqr_mark_generation target generation)
  set_property(TARGET ${target} PROPERTY INTERFACE_ZQR_GENERATION ${generation})
  set_property(TARGET ${target} APPEND PROPERTY COMPATIBLE_INTERFACE_STRING ZQR_GENERATION)
endfunction()
