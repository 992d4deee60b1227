// Host-wide services: selection, sets, deletion, MEL calls, progress window
// and interruption.
#include "scene.h"

#include <cmath>

using kxmaya::detail::Access;
using kxmaya::detail::Host;
using kxmaya::detail::MelValue;

MStatus MGlobal::getActiveSelectionList(MSelectionList& list) {
  list = Host::Get().selection;
  return MStatus::kSuccess;
}

MStatus MGlobal::setActiveSelectionList(const MSelectionList& list, ListAdjustment adjustment) {
  MSelectionList& selection = Host::Get().selection;
  if (adjustment == kReplaceList) selection.clear();
  for (unsigned i = 0; i < list.length(); ++i) {
    MDagPath path;
    MObject node;
    list.getDependNode(i, node);
    bool isPath = static_cast<bool>(list.getDagPath(i, path));
    bool present = isPath ? selection.hasItem(path) : selection.hasItem(node);
    bool add = adjustment == kAddToList || adjustment == kReplaceList || (adjustment == kXORWithList && !present);
    if (add) {
      isPath ? selection.add(path) : selection.add(node);
    } else if (present) {
      for (unsigned k = selection.length(); k-- > 0;) {
        MDagPath p;
        MObject n;
        selection.getDependNode(k, n);
        if (isPath ? (selection.getDagPath(k, p) && p == path) : n == node) selection.remove(k);
      }
    }
  }
  return MStatus::kSuccess;
}

MStatus MGlobal::selectByName(const MString& name, ListAdjustment adjustment) {
  MSelectionList list;
  MStatus status = list.add(name);
  if (!status) return status;
  return setActiveSelectionList(list, adjustment);
}

MStatus MGlobal::clearSelectionList() { return Host::Get().selection.clear(); }

MStatus MGlobal::getAssociatedSets(const MSelectionList& list, MObjectArray& sets) {
  sets.clear();
  Host& host = Host::Get();
  for (const auto& node : host.nodes) {
    if (!node->alive || !kxmaya::KindHasFn(node->kind, MFn::kSet)) continue;
    bool member = false;
    for (const kxmaya::detail::SetMember& m : node->members) {
      bool alive = !m.node || m.node->alive;
      for (const auto& n : m.path) alive = alive && n->alive;
      if (!alive) continue;
      if (m.path.empty() ? list.hasItem(Access::Object(m.node)) : list.hasItem(Access::Path(m.path)))
        member = true;
    }
    if (member) {
      sets.append(Access::Object(node));
      continue;
    }
    for (uint64_t id : node->connections) {
      const kxmaya::detail::Connection& c = host.connections.at(id);
      if (c.destination.node != node.get()) continue;
      if (list.hasItem(Access::Object(host.Shared(c.source.node)))) {
        sets.append(Access::Object(node));
        break;
      }
    }
  }
  return MStatus::kSuccess;
}

MStatus MGlobal::removeFromModel(const MObject& node) {
  if (node.isNull() || !node.hasFn(MFn::kDependencyNode)) return MStatus::kInvalidParameter;
  Host::Get().Delete(Access::NodeOf(node).get());
  return MStatus::kSuccess;
}

MString MGlobal::mayaVersion() { return MString(Host::Get().session.version); }
int MGlobal::apiVersion() { return Host::Get().session.apiVersion; }

namespace {

MStatus Run(const MString& command, MelValue* value) {
  std::string error;
  return kxmaya::detail::RunMel(command.str(), value, &error);
}

}  // namespace

MStatus MGlobal::executeCommand(const MString& command, bool, bool) {
  MelValue value;
  return Run(command, &value);
}

MStatus MGlobal::executeCommand(const MString& command, MString& result, bool, bool) {
  MelValue value;
  MStatus status = Run(command, &value);
  if (!status) return status;
  if (auto* s = std::get_if<std::string>(&value)) {
    result = MString(*s);
  } else if (auto* i = std::get_if<int>(&value)) {
    result = MString(std::to_string(*i));
  } else if (auto* d = std::get_if<double>(&value)) {
    result = MString();
    result += *d;
  } else if (std::holds_alternative<std::monostate>(value)) {
    result = MString();
  } else {
    return MStatus::kInvalidParameter;
  }
  return MStatus::kSuccess;
}

MStatus MGlobal::executeCommand(const MString& command, int& result, bool, bool) {
  MelValue value;
  MStatus status = Run(command, &value);
  if (!status) return status;
  if (auto* i = std::get_if<int>(&value)) {
    result = *i;
    return MStatus::kSuccess;
  }
  return MStatus::kInvalidParameter;
}

MStatus MGlobal::executeCommand(const MString& command, double& result, bool, bool) {
  MelValue value;
  MStatus status = Run(command, &value);
  if (!status) return status;
  if (auto* i = std::get_if<int>(&value)) {
    result = *i;
  } else if (auto* d = std::get_if<double>(&value)) {
    result = *d;
  } else {
    return MStatus::kInvalidParameter;
  }
  return MStatus::kSuccess;
}

MStatus MGlobal::executeCommand(const MString& command, MStringArray& result, bool, bool) {
  MelValue value;
  MStatus status = Run(command, &value);
  if (!status) return status;
  result.clear();
  if (auto* list = std::get_if<std::vector<std::string>>(&value)) {
    for (const auto& s : *list) result.append(MString(s));
  } else if (auto* s = std::get_if<std::string>(&value)) {
    result.append(MString(*s));
  } else if (!std::holds_alternative<std::monostate>(value)) {
    return MStatus::kInvalidParameter;
  }
  return MStatus::kSuccess;
}

MStatus MGlobal::executeCommand(const MString& command, MIntArray& result, bool, bool) {
  MelValue value;
  MStatus status = Run(command, &value);
  if (!status) return status;
  result.clear();
  // Numbers of a number attribute fit when they are whole, as a size is.
  auto whole = [](double d) { return d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX; };
  if (auto* list = std::get_if<std::vector<int>>(&value)) {
    for (int v : *list) result.append(v);
  } else if (auto* i = std::get_if<int>(&value)) {
    result.append(*i);
  } else if (auto* doubles = std::get_if<std::vector<double>>(&value)) {
    for (double d : *doubles) {
      if (!whole(d)) return result.clear(), MStatus::kInvalidParameter;
      result.append(static_cast<int>(d));
    }
  } else if (!std::holds_alternative<std::monostate>(value)) {
    return MStatus::kInvalidParameter;
  }
  return MStatus::kSuccess;
}

MStatus MGlobal::executeCommand(const MString& command, MDoubleArray& result, bool, bool) {
  MelValue value;
  MStatus status = Run(command, &value);
  if (!status) return status;
  result.clear();
  if (auto* doubles = std::get_if<std::vector<double>>(&value)) {
    for (double v : *doubles) result.append(v);
  } else if (auto* ints = std::get_if<std::vector<int>>(&value)) {
    for (int v : *ints) result.append(v);
  } else if (auto* d = std::get_if<double>(&value)) {
    result.append(*d);
  } else if (auto* i = std::get_if<int>(&value)) {
    result.append(*i);
  } else if (!std::holds_alternative<std::monostate>(value)) {
    return MStatus::kInvalidParameter;
  }
  return MStatus::kSuccess;
}

// ---- Progress window

namespace {

kxmaya::detail::Progress& Window() { return Host::Get().progress; }

bool InterruptNow() {
  Host& host = Host::Get();
  ++host.interruptChecks;
  return host.interruptAt > 0 && host.interruptChecks >= host.interruptAt;
}

}  // namespace

bool MProgressWindow::reserve() {
  if (Window().reserved) return false;
  Window().reserved = true;
  return true;
}

MStatus MProgressWindow::startProgress() {
  if (!Window().reserved) return MStatus::kFailure;
  Window().running = true;
  return MStatus::kSuccess;
}

MStatus MProgressWindow::endProgress() {
  Window().running = false;
  Window().reserved = false;
  return MStatus::kSuccess;
}

MStatus MProgressWindow::setTitle(const MString& title) {
  Window().title = title.str();
  return MStatus::kSuccess;
}

MString MProgressWindow::title() { return MString(Window().title); }

MStatus MProgressWindow::setProgressRange(int minValue, int maxValue) {
  if (maxValue < minValue) return MStatus::kInvalidParameter;
  Window().minValue = minValue;
  Window().maxValue = maxValue;
  return setProgress(Window().value);
}

MStatus MProgressWindow::setProgress(int value) {
  auto& w = Window();
  w.value = value < w.minValue ? w.minValue : value > w.maxValue ? w.maxValue : value;
  return MStatus::kSuccess;
}

MStatus MProgressWindow::advanceProgress(int amount) {
  long long next = static_cast<long long>(Window().value) + amount;
  if (next > INT32_MAX) next = INT32_MAX;
  if (next < INT32_MIN) next = INT32_MIN;
  return setProgress(static_cast<int>(next));
}

int MProgressWindow::progress() { return Window().value; }
int MProgressWindow::progressMin() { return Window().minValue; }
int MProgressWindow::progressMax() { return Window().maxValue; }

MStatus MProgressWindow::setProgressStatus(const MString& text) {
  Window().status = text.str();
  return MStatus::kSuccess;
}

MString MProgressWindow::progressStatus() { return MString(Window().status); }

MStatus MProgressWindow::setInterruptable(bool value) {
  Window().interruptable = value;
  return MStatus::kSuccess;
}

bool MProgressWindow::isInterruptable() { return Window().interruptable; }
bool MProgressWindow::isCancelled() { return Window().interruptable && InterruptNow(); }

void MComputation::beginComputation(bool, bool) {}
bool MComputation::isInterruptRequested() { return InterruptNow(); }
void MComputation::endComputation() {}
