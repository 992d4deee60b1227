// The export proper: the scene built from the host, the pictures copied,
// the scene file written; and the file operations it needs. Every failure
// that leaves a file unwritten is logged with the path and the reason, and
// answered as a failure.
#pragma once

#include <kxr_records.h>
#include <zqr.h>

#include <string>

namespace xsiexp {

inline constexpr const char kEditorName[] = "ZQR Exporter for XSI 6.x Version 0.99.50.00";

// The road of the command with arguments: options from the resource `kxr`
// (the tool settings' resource when empty), `out` replacing the output
// folder, `fname` naming the file. "Default" in any letter case counts as
// empty. False when the scene file was not written.
bool ExportZQRScripted(const std::string& kxr, const std::string& out, const std::string& fname);
// The road of the menu item and of the command without arguments.
bool ExportZQRInteractive();

bool RunZqrExport(ZQR_HANDLE* scene, const ZQRExportOptions* options);
// 1 when the file was written, else 0 (the reason is logged).
int SaveZqrFile(ZQR_HANDLE* scene, const ZQRExportOptions* options);
void CopyScenePictures(ZQR_HANDLE* scene, const ZQRExportOptions* options);
// 1 on success, also when noOverwrite keeps an existing destination.
int CopyPictureFile(const std::string& source, const std::string& destination, bool noOverwrite,
                    std::string* reason = nullptr);

// Both take '/' and '\' as separators, trailing ones too.
bool IsDirectory(const std::string& path);
// 0 when the folder exists afterwards, else -1 with the reason.
int MakeDirectories(const std::string& path, std::string* reason = nullptr);

// A scene name made fit to be a file name: no separators, no "..".
std::string SanitizeFileName(const std::string& name);

// The text of a string member, "" when it cannot be read.
std::string ReadString(ZQR_HANDLE* handle, int32_t index, uint32_t member);

}  // namespace xsiexp
