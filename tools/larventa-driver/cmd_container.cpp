// Driver commands for the embedded workbook container:
//   type FORM.CONTROL CELL INPUT   enters INPUT into CELL as the pupil types it
//   cell FORM.CONTROL CELL         prints "CELL = DISPLAYED<TAB>CONTENT"
//   focus FORM.CONTROL             gives the control the focus (a container activates)
//   load FORM.CONTROL PATH         enables the container and loads a workbook stream file
#include "platform/sheet/parser.h"
#include "platform/vcl/application.h"
#include "platform/vcl/design.h"
#include "tools/larventa-driver/driver.h"
#include "viewers/ole_container.h"

namespace {

using driver::Context;

QWidget* controlOf(Context& c, const QString& name, vcl::TForm** form = nullptr) {
  vcl::TForm* owner = vcl::app().findForm(name.section(QLatin1Char('.'), 0, 0));
  if (!owner) return c.error(QStringLiteral("unknown window ") + name.section(QLatin1Char('.'), 0, 0)), nullptr;
  QWidget* widget = name.contains(QLatin1Char('.')) ? vcl::findControl(owner, name.section(QLatin1Char('.'), 1)) : nullptr;
  if (!widget) return c.error(QStringLiteral("unknown control ") + name), nullptr;
  if (form) *form = owner;
  return widget;
}

vcl::TOleContainer* containerOf(Context& c, const QString& name) {
  QWidget* widget = controlOf(c, name);
  if (!widget) return nullptr;
  auto* ole = dynamic_cast<vcl::TOleContainer*>(widget);
  if (!ole) c.error(name + QStringLiteral(" is not an OLE container"));
  return ole;
}

// The container and the cell named by the first two words; prints why not.
vcl::TOleContainer* containerCell(Context& c, const QStringList& a, int32_t* row, int32_t* col) {
  if (a.size() < 2) return c.error(QStringLiteral("expected FORM.CONTROL CELL")), nullptr;
  vcl::TOleContainer* ole = containerOf(c, a[0]);
  if (!ole) return nullptr;
  uint8_t abs = 0;
  if (!sheet::parseCellName(a[1], row, col, &abs)) return c.error(QStringLiteral("not a cell: ") + a[1]), nullptr;
  if (!ole->document()) return c.print(QStringLiteral("refused %1: no workbook").arg(a[0])), nullptr;
  return ole;
}

void type(Context& c, const QStringList& a, const QString& rest) {
  int32_t row = 0, col = 0;
  vcl::TOleContainer* ole = containerCell(c, a, &row, &col);
  if (!ole) return;
  // INPUT is the rest of the line after the two words, blanks included.
  const QString trimmed = rest.trimmed();
  const qsizetype afterName = trimmed.indexOf(QLatin1Char(' '));
  const qsizetype afterCell = afterName < 0 ? -1 : trimmed.indexOf(QLatin1Char(' '), afterName + 1);
  const QString input = afterCell < 0 ? QString() : trimmed.mid(afterCell + 1);
  const sheet::InputResult result = ole->view()->enterCell(row, col, input);
  if (!result.ok() && ole->view()->onInputError) ole->view()->onInputError(result.message());
}

void cell(Context& c, const QStringList& a, const QString&) {
  int32_t row = 0, col = 0;
  vcl::TOleContainer* ole = containerCell(c, a, &row, &col);
  if (!ole) return;
  const int s = ole->view()->currentSheet();
  QString content = ole->document()->content(s, row, col);
  c.print(QStringLiteral("%1 = %2\t%3").arg(a[1].toUpper(), ole->document()->displayed(s, row, col),
                                             content.replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
}

void focus(Context& c, const QStringList& a, const QString&) {
  if (a.isEmpty()) return c.error(QStringLiteral("expected FORM.CONTROL"));
  vcl::TForm* form = nullptr;
  QWidget* widget = controlOf(c, a[0], &form);
  if (!widget) return;
  vcl::app().guard([&] {
    if (auto* ole = dynamic_cast<vcl::TOleContainer*>(widget)) ole->SetFocus();
    form->SetActiveControl(widget);
  });
}

// As the example viewer's buttons do: enabled together with the load. A
// failure goes to the error report, as in a handler.
void load(Context& c, const QStringList& a, const QString&) {
  if (a.size() < 2) return c.error(QStringLiteral("expected FORM.CONTROL PATH"));
  vcl::TOleContainer* ole = containerOf(c, a[0]);
  if (!ole) return;
  vcl::app().guard([&] {
    ole->SetEnabled(true);
    ole->LoadFromFile(a[1]);
  });
}

const driver::CommandRegistrar typeReg{{"type", false, &type}};
const driver::CommandRegistrar cellReg{{"cell", false, &cell}};
const driver::CommandRegistrar focusReg{{"focus", false, &focus}};
const driver::CommandRegistrar loadReg{{"load", false, &load}};

}  // namespace
