// The installer's user texts, written here in UTF-8 and handed to the GUI
// layer in CP932 (Cp932()), as every record text is.
#pragma once

#include <string>
#include <string_view>

namespace instavel {

inline constexpr std::string_view kCaption = "SoftImage|XSI Tools Instavel Ver 2.06.02";
inline constexpr std::string_view kBoxCaption = "SoftImage|XSI Tools Instavel";

inline constexpr std::string_view kInstruction =
    "SoftImage|XSIの起動に使用しているアイコン\nまたはSoftImage|XSIがインストールされているフォルダを\n"
    "このダイアログへドロップして下さい。\n直接フォルダを指定することも可能です。";
inline constexpr std::string_view kExamples = "例：\n　　C:\\Softimage\n　　C:\\Softimage\\XSI_7.0";
inline constexpr std::string_view kLogCaption = "ログ";
inline constexpr std::string_view kBrowseTitle = "出力ファイル格納先：";

inline constexpr std::string_view kInstallCaption = "インストール可能なアプリケーション";
inline constexpr std::string_view kInstallInstruction =
    "インストール可能なアプリケーションを下のリストから選択してください。\nApplyボタンでインストールを開始します。";
inline constexpr std::string_view kUninstallCaption = "アンインストール可能なアプリケーション";
inline constexpr std::string_view kUninstallInstruction =
    "アンインストール可能なアプリケーションを下のリストから選択してください。Applyボタンでアンインストールを開始します。";

inline constexpr std::string_view kNoSoftimageFolder = "SoftImageのフォルダが見つかりませんが、処理を続行しますか？";
inline constexpr std::string_view kNotAFolder = "有効なフォルダではありません";

inline constexpr std::string_view kInstallFailed =
    "SoftImage|XSIが正しくインストールされているかを確認してください。\nXSIが起動している場合は、"
    "一度XSIを終了していただくか、プラグインマネージャよりプラグインのアンロードを行ってください。";
inline constexpr std::string_view kInstallDone =
    "インストールが完了しました。\nSoftImage|XSIが起動している場合はSoftImage|XSIを再起動させてください。\n"
    "起動したまま更新を行うとUIの更新が行われず不安定になることがあります。";
inline constexpr std::string_view kUninstallDone =
    "アンインストールが完了しました。\nSoftImage|XSIが起動している場合は、"
    "プラグインマネージャにてプラグインの更新することをお奨めします。";
inline constexpr std::string_view kReadOnlyOverwrite = "ファイル %s は読取専用です。\n上書きしてもよろしいですか？";
inline constexpr std::string_view kReadOnlyDelete = "%s は読取専用です。\n削除してもよろしいですか？";

// UTF-8 to CP932; a character CP932 lacks becomes "?".
std::string Cp932(std::string_view utf8);
// The text with its "%s" replaced by `arg` (a path: file system bytes).
std::string Cp932Format(std::string_view utf8, std::string_view arg);

}  // namespace instavel
