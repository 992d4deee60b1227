// The writer's export step while the scene export is not part of the build:
// it says so and fails, so that no export looks like it worked.
#include <mth_plugin.h>

#include <mdt.h>
#include <mth_shell.h>

int mthRunSceneExport() {
  std::string text = mthText("%s : The scene export is missing from this build: nothing was exported.",
                             "%s : このビルドにはシーンエクスポートがありません。何も出力されませんでした。");
  mthPrintf(text.c_str(), mthGetProduct().product);
  mthLogPrintf(text.c_str(), mthGetProduct().product);
  DtSceneFree();
  return 0;
}
