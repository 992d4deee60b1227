// Host-wide services: selection, commands, progress window, interruption.
#pragma once

#include <maya/dag.h>

class KXMAYA_API MGlobal {
 public:
  enum ListAdjustment { kReplaceList = 0, kXORWithList = 1, kAddToList = 2, kRemoveFromList = 3 };

  static MStatus getActiveSelectionList(MSelectionList& list);
  static MStatus setActiveSelectionList(const MSelectionList& list, ListAdjustment adjustment = kReplaceList);
  static MStatus selectByName(const MString& name, ListAdjustment adjustment = kAddToList);
  static MStatus clearSelectionList();
  // Sets (object sets, shading groups) that hold a node of the list.
  static MStatus getAssociatedSets(const MSelectionList& list, MObjectArray& sets);
  // Deletes the node (with the DAG nodes only it holds) and its connections.
  static MStatus removeFromModel(const MObject& node);
  static MString mayaVersion();
  static int apiVersion();

  // Runs MEL; every command is recorded by the host. The typed forms fail
  // when the answer does not fit (an array for a scalar, a text for a number).
  static MStatus executeCommand(const MString& command, bool displayEnabled = false, bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, MString& result, bool displayEnabled = false,
                                bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, int& result, bool displayEnabled = false,
                                bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, double& result, bool displayEnabled = false,
                                bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, MStringArray& result, bool displayEnabled = false,
                                bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, MIntArray& result, bool displayEnabled = false,
                                bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, MDoubleArray& result, bool displayEnabled = false,
                                bool undoEnabled = false);
};

// The one progress window; the host keeps its state.
class KXMAYA_API MProgressWindow {
 public:
  static bool reserve();
  static MStatus startProgress();
  static MStatus endProgress();
  static MStatus setTitle(const MString& title);
  static MString title();
  static MStatus setProgressRange(int minValue, int maxValue);
  static MStatus setProgress(int value);
  static MStatus advanceProgress(int amount);
  static int progress();
  static int progressMin();
  static int progressMax();
  static MStatus setProgressStatus(const MString& text);
  static MString progressStatus();
  static MStatus setInterruptable(bool value);
  static bool isInterruptable();
  static bool isCancelled();
};

// A span of work the user may interrupt; the host decides when it does.
class KXMAYA_API MComputation {
 public:
  MComputation() = default;
  void beginComputation(bool showProgressBar = false, bool isInterruptable = true);
  bool isInterruptRequested();
  void endComputation();
};
