// Keeps the library non-empty until its first sources land.
namespace zqr_files_detail {
int placeholder = 0;
}
