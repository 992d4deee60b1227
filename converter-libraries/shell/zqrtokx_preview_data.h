// The block a preview hands to the viewer: the record images of a converted
// scene per object, camera and light, and the objects' pictures.
#pragma once

#include "ZqrToKx.h"
#include "kxc_records.h"

// Releases the previous preview's block and images, then builds the block
// from a converted scene with the options of the run. 0; 900 for a scene
// without objects; 201 when the entries cannot be allocated. A record that
// cannot be imaged is reported and leaves its word null.
int zqrtokxBuildViewerData(KXC_SCENE* scene, const KXRConvertOptions* options);

// The block of the last preview (all zero before the first).
KXViewerData* zqrtokxViewerData();

// Releases the block and every image.
void zqrtokxReleaseViewerData();
