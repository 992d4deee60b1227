// XSItoZQR::Node: a node of the XE tree that owns its node item in the
// scene, applies the export switches to what it creates and writes the item
// with its links to payload, motion, first child and next sibling.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/xe_node.h"

namespace XSItoZQR {

class Node : public xsiexp::XENode, public ZQRHandle {
 public:
  // The top node of `owner`; builds the whole tree.
  explicit Node(xsiexp::XEObject* owner);
  Node(xsiexp::XEObject* owner, const XSI::CRef& ref, Node* parent);

  int GetKind(bool* exportable) override;
  void Read() override;
  void Output() override;
  XENode* NewChild(xsiexp::XEObject* owner, const XSI::CRef& ref, XENode* parent) override;
  void CreateTRSMotion() override;
  void CreateModel() override;
  void CreateInstance() override;
  void CreateCamera() override;
  void CreateLight() override;
  XSI::CRefArray GetExportChildren() const override;

  // The scene's numbering of rotation orders differs from the host's in 2
  // and 3 (YXZ and YZX trade places).
  static int SceneRotationType(int hostOrder);

 protected:
  // The motion item of the payload, linked under the node's motion item
  // when the payload is animated; none for payloads without motion.
  virtual ZQR_HANDLE* PayloadMotionItem();
  void CreateChainRoot() override;
  void CreateJoint() override;
  void CreateEffector() override;

 private:
  // Node payload hooks (node_payloads.cpp).
  void CreateNodeMotion();
  xsiexp::XEBase* NewDisplayMotion();
  ZQR_HANDLE* DisplayKeys();
  void Start();
  ZQR_HANDLE* EnsureMotionItem(ZQR_HANDLE* motion);

  ZQR_HANDLE* payloadHandle_ = nullptr;
};

}  // namespace XSItoZQR
