#include "tools/larventa-driver/properties.h"

#include "platform/vcl/application.h"
#include "platform/vcl/design.h"
#include "platform/vcl/menu.h"
#include "viewers/ole_container.h"

#include <QAction>

namespace driver {

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// "FAMILY, HEIGHT, STYLE, COLOUR": the family as designed (before the
// stand-in font), the height in the design's units, bold / italic / regular.
QString fontText(const QFont& font, int height, vcl::TColor color) {
  QStringList style;
  if (font.bold()) style << QStringLiteral("bold");
  if (font.italic()) style << QStringLiteral("italic");
  if (style.isEmpty()) style << QStringLiteral("regular");
  return QStringLiteral("%1, %2, %3, %4").arg(font.family()).arg(height).arg(style.join(u' ')).arg(color);
}

// A control without a height of its own takes its parent's, up to the form's.
int designedHeight(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* form = qobject_cast<vcl::TForm*>(w)) return form->FontHeight();
    if (vcl::TControl* control = vcl::asControl(w); control && control->FontHeight != 0) return control->FontHeight;
  }
  return 0;
}

std::optional<QString> formProperty(vcl::TForm* form, const QString& property) {
  if (property == QLatin1String("Visible")) return boolText(form->Visible());
  if (property == QLatin1String("Enabled")) return boolText(form->Enabled());
  if (property == QLatin1String("Caption")) return form->Caption();
  if (property == QLatin1String("Color")) return QString::number(form->Color());
  if (property == QLatin1String("Left")) return QString::number(form->Left());
  if (property == QLatin1String("Top")) return QString::number(form->Top());
  if (property == QLatin1String("Width")) return QString::number(form->Width());
  if (property == QLatin1String("Height")) return QString::number(form->Height());
  if (property == QLatin1String("WindowState"))
    return form->WindowState() == vcl::TWindowState::wsMinimized ? QStringLiteral("wsMinimized")
                                                                 : QStringLiteral("wsNormal");
  if (property == QLatin1String("FormStyle"))
    return form->FormStyle() == vcl::TFormStyle::fsStayOnTop ? QStringLiteral("fsStayOnTop")
                                                             : QStringLiteral("fsNormal");
  if (property == QLatin1String("ActiveControl"))
    return form->ActiveControl() ? form->ActiveControl()->objectName() : QString();
  if (property == QLatin1String("Active")) return boolText(vcl::app().activeForm() == form);
  if (property == QLatin1String("Font")) return fontText(form->font(), form->FontHeight(), vcl::clBlack);
  return std::nullopt;
}

std::optional<QString> menuProperty(QAction* item, const QString& property) {
  if (property == QLatin1String("Enabled")) return boolText(item->isEnabled());
  if (property == QLatin1String("Visible")) return boolText(item->isVisible());
  if (property == QLatin1String("Caption")) return item->text();
  return std::nullopt;
}

std::optional<QString> controlProperty(QWidget* widget, const QString& property) {
  vcl::TControl* control = vcl::asControl(widget);
  if (property == QLatin1String("Visible")) return boolText(!widget->isHidden());
  if (property == QLatin1String("Enabled")) return boolText(!widget->testAttribute(Qt::WA_ForceDisabled));
  if (property == QLatin1String("Left")) return QString::number(widget->x());
  if (property == QLatin1String("Top")) return QString::number(widget->y());
  if (property == QLatin1String("Width")) return QString::number(widget->width());
  if (property == QLatin1String("Height")) return QString::number(widget->height());
  if (!control) return std::nullopt;
  if (property == QLatin1String("Caption")) return control->Caption();
  if (property == QLatin1String("Color")) return QString::number(control->Color());
  if (property == QLatin1String("Hint")) return control->Hint;
  if (property == QLatin1String("Font")) return fontText(widget->font(), designedHeight(widget), control->FontColor);
  if (auto* button = dynamic_cast<vcl::TSpeedButton*>(control); button && property == QLatin1String("Down"))
    return boolText(button->Down());
  if (auto* ole = dynamic_cast<vcl::TOleContainer*>(control); ole && property == QLatin1String("Active"))
    return boolText(ole->Active());
  if (auto* image = dynamic_cast<vcl::TImage*>(control); image && property == QLatin1String("Picture"))
    return image->Picture();
  if (auto* edit = dynamic_cast<vcl::TRichEdit*>(control); edit && property == QLatin1String("Text")) {
    QString text = edit->Text();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> getProperty(const QString& name, const QString& property, QString& why) {
  const QStringList parts = name.split(QLatin1Char('.'));
  vcl::TForm* form = vcl::app().findForm(parts.front());
  if (!form) {
    why = QStringLiteral("unknown window ") + parts.front();
    return std::nullopt;
  }
  std::optional<QString> value;
  if (parts.size() == 1) {
    value = formProperty(form, property);
  } else {
    const QString controlName = parts.mid(1).join(QLatin1Char('.'));
    if (QWidget* widget = vcl::findControl(form, controlName)) value = controlProperty(widget, property);
    else if (QAction* item = vcl::menuItem(form, controlName)) value = menuProperty(item, property);
    else {
      why = QStringLiteral("unknown control ") + name;
      return std::nullopt;
    }
  }
  if (!value) why = QStringLiteral("unknown property ") + name + QLatin1Char('.') + property;
  return value;
}

}  // namespace driver
