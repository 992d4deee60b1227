#include <platform/message.h>

#include <cstdio>
#include <mutex>
#include <utility>

namespace kxplat {
namespace {

std::mutex g_sinkMutex;
MessageSink g_sink;

constexpr unsigned kTypeMask = 0x0F;

}  // namespace

void SetMessageSink(MessageSink sink) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_sink = std::move(sink);
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  MessageSink sink;
  {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    sink = g_sink;
  }
  // Called outside the lock: a GUI sink may itself show another message.
  if (sink) return sink(text, caption, flags);

  if (caption.empty())
    std::fprintf(stderr, "%s\n", text.c_str());
  else
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  switch (flags & kTypeMask) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return IDOK;
  }
}

}  // namespace kxplat
