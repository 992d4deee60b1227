// Plug-in loaded by the module tests. Built with hidden visibility, so only
// the entry point marked for export can be found by name.
#define KX_EXPORT extern "C" __attribute__((visibility("default")))

KX_EXPORT int kxplat_test_add(int a, int b) { return a + b; }

extern "C" int kxplat_test_hidden() { return 7; }
