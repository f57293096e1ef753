#pragma once
// The embedded workbook container control (OleContainer1 of the example
// viewer): one embedded object read from and written to workbook stream
// files, shown as a live sheet.
//
// Empty and disabled at start, Caption "OLE". Holding a workbook it draws the
// sheet as a still picture; when it gets the focus it activates: the formula
// bar and the cursor appear, the pupil edits, OnActivate is raised. When the
// focus moves to another control of the window it deactivates again. An
// object of another class is kept byte for byte and shown as a frame naming
// its class. Failures throw vcl::EError for the caller's guard.
#include "content/ole_object.h"
#include "platform/sheet/book/sheet_document.h"
#include "platform/sheet/view/sheet_view.h"
#include "platform/vcl/controls.h"

#include <QFrame>
#include <functional>
#include <memory>

namespace vcl {

class TOleContainer : public QFrame, public TControl {
  Q_OBJECT
 public:
  explicit TOleContainer(QWidget* parent);
  ~TOleContainer() override;

  QString Caption() const override { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }
  TColor Color() const override { return clWindow; }
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool enabled);

  // Opens the file, discards the current object unsaved, reads the workbook
  // stream file and shows the object, not activated. A file that cannot be
  // opened leaves the current object; a later failure leaves the container empty.
  void LoadFromFile(const QString& path);
  // Saves the pupil's edits into the object, then writes the workbook stream
  // file; fails with "Operation not allowed on an empty OLE container" when empty.
  void SaveToFile(const QString& path);
  // Closes the object without saving; nothing happens when empty.
  void DestroyObject();

  // Gives the container the focus, which activates it; throws on an empty
  // container, does nothing on a disabled one.
  void SetFocus();

  bool isEmpty() const { return object_.isEmpty(); }
  bool Active() const { return active_; }
  // The changed mark: set by a load and by every edit, cleared by a save.
  bool Modified() const { return pendingEdit_ || object_.isChanged(); }
  qint32 Aspect() const { return object_.aspect(); }

  std::function<void()> OnActivate;

  // The workbook being shown (nullptr when empty or another class) and its view.
  sheet::book::Document* document() const { return document_.get(); }
  sheet::view::SheetView* view() const { return view_; }
  // The class shown for an object that is not a workbook ("" otherwise).
  QString foreignClass() const { return foreignClass_; }
  const content::OleObject& object() const { return object_; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void bindObject();
  void unbind();
  void activate();
  void deactivate();
  void focusMoved(QWidget* now);

  content::OleObject object_;
  std::unique_ptr<sheet::book::Document> document_;
  sheet::view::SheetView* view_ = nullptr;
  QString caption_ = QStringLiteral("OLE");
  QString foreignClass_;
  bool active_ = false;
  bool pendingEdit_ = false;  // edits not yet put into the object's package
  QMetaObject::Connection focusWatch_;
};

}  // namespace vcl
