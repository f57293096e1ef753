#include "app/windows.h"

#include "app/start_window.h"
#include "chrome/registry.h"
#include "platform/vcl/application.h"
#include "sections/environment/environment_window.h"
#include "sections/examples/example_windows.h"
#include "sections/lessons/lesson_windows.h"
#include "sections/macros/macros_window.h"
#include "sections/techniques/technique_windows.h"
#include "viewers/lab_work_window.h"
#include "viewers/picture_window.h"

#include <QFont>
#include <array>
#include <functional>

namespace app {

namespace {

template <class T>
void create(vcl::TForm*& reference) {
  auto* form = new T;
  reference = form;
  if constexpr (std::is_base_of_v<chrome::ChromeForm, T>) vcl::app().guard([form] { form->FormCreate(); });
}

struct RegisterRow {
  const char* name;
  std::function<std::vector<int>()> indexes;
};

std::vector<int> originFlags() {
  std::vector<int> result;
  if (techniques::originI == 1) result.push_back(1);
  if (techniques::originII == 1) result.push_back(2);
  return result;
}

const std::array<RegisterRow, 7> kRegisters{{
    {"environment", [] { return environment::environmentRegister.indexesSet(); }},
    {"technique", [] { return techniques::techniqueRegister.indexesSet(); }},
    {"origin", originFlags},
    {"example", [] { return examples::exampleRegister.indexesSet(); }},
    {"viewer", [] { return examples::viewerState.indexesSet(); }},
    {"lesson", [] { return lessons::lessonRegister.indexesSet(); }},
    {"macros", [] { return macros::macrosRegister.indexesSet(); }},
}};

}  // namespace

void createWindows() {
  // The designs name the fonts of their time; these are the metric-compatible
  // ones installed here.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  vcl::app().Title = QStringLiteral("Ларвента Excel");

  create<TForm1>(reg::Form1);
  vcl::app().setMainForm(reg::Form1);
  create<TAboutBox>(reg::AboutBox);
  create<lessons::TForm12345>(reg::Form12345);
  create<macros::TForm38>(reg::Form38);
  create<environment::TForm36>(reg::Form36);
  create<lessons::TForm123456>(reg::Form123456);
  create<techniques::TForm123>(reg::Form123);
  create<examples::TForm12>(reg::Form12);
  create<examples::TForm1234>(reg::Form1234);
  create<TForm2>(reg::Form2);
  create<techniques::TForm35>(reg::Form35);
  create<techniques::TForm5>(reg::Form5);
  create<viewers::TAboutBox1>(reg::AboutBox1);
  create<viewers::TAboutBox2>(reg::AboutBox2);
  create<viewers::TAboutBox3>(reg::AboutBox3);
}

bool registerIndexes(const QString& name, std::vector<int>& indexes) {
  for (const RegisterRow& row : kRegisters) {
    if (name == QLatin1String(row.name)) {
      indexes = row.indexes();
      return true;
    }
  }
  return false;
}

}  // namespace app
