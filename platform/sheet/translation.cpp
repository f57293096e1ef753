#include "platform/sheet/translation.h"

#include <array>
#include <QHash>

namespace sheet {
namespace {

struct NameRow {
  const char* canonical;  // the file form
  const char* russian;    // as the Russian edition shows it
};

// Every function the Russian edition knows, with its name there; some keep
// the English one.
constexpr std::array kFunctionNames{
    NameRow{"ABS", "ABS"},
    NameRow{"ACOS", "ACOS"},
    NameRow{"AND", "И"},
    NameRow{"ASIN", "ASIN"},
    NameRow{"ATAN", "ATAN"},
    NameRow{"ATAN2", "ATAN2"},
    NameRow{"AVERAGE", "СРЗНАЧ"},
    NameRow{"AVERAGEIF", "СРЗНАЧЕСЛИ"},
    NameRow{"BIN2DEC", "ДВ.В.ДЕС"},
    NameRow{"CEILING", "ОКРВВЕРХ"},
    NameRow{"CHAR", "СИМВОЛ"},
    NameRow{"CHOOSE", "ВЫБОР"},
    NameRow{"CLEAN", "ПЕЧСИМВ"},
    NameRow{"CODE", "КОДСИМВ"},
    NameRow{"COLUMN", "СТОЛБЕЦ"},
    NameRow{"COLUMNS", "ЧИСЛСТОЛБ"},
    NameRow{"COMBIN", "ЧИСЛКОМБ"},
    NameRow{"CONCATENATE", "СЦЕПИТЬ"},
    NameRow{"CONVERT", "ПРЕОБР"},
    NameRow{"COS", "COS"},
    NameRow{"COUNT", "СЧЁТ"},
    NameRow{"COUNTA", "СЧЁТЗ"},
    NameRow{"COUNTBLANK", "СЧИТАТЬПУСТОТЫ"},
    NameRow{"COUNTIF", "СЧЁТЕСЛИ"},
    NameRow{"COUNTIFS", "СЧЁТЕСЛИМН"},
    NameRow{"DATE", "ДАТА"},
    NameRow{"DATEDIF", "РАЗНДАТ"},
    NameRow{"DATEVALUE", "ДАТАЗНАЧ"},
    NameRow{"DAY", "ДЕНЬ"},
    NameRow{"DAYS360", "ДНЕЙ360"},
    NameRow{"DEC2BIN", "ДЕС.В.ДВ"},
    NameRow{"DEC2HEX", "ДЕС.В.ШЕСТН"},
    NameRow{"DEC2OCT", "ДЕС.В.ВОСЬМ"},
    NameRow{"DEGREES", "ГРАДУСЫ"},
    NameRow{"DOLLAR", "РУБЛЬ"},
    NameRow{"EDATE", "ДАТАМЕС"},
    NameRow{"EOMONTH", "КОНМЕСЯЦА"},
    NameRow{"EVEN", "ЧЁТН"},
    NameRow{"EXACT", "СОВПАД"},
    NameRow{"EXP", "EXP"},
    NameRow{"FACT", "ФАКТР"},
    NameRow{"FALSE", "ЛОЖЬ"},
    NameRow{"FIND", "НАЙТИ"},
    NameRow{"FIXED", "ФИКСИРОВАННЫЙ"},
    NameRow{"FLOOR", "ОКРВНИЗ"},
    NameRow{"GCD", "НОД"},
    NameRow{"HEX2DEC", "ШЕСТН.В.ДЕС"},
    NameRow{"HLOOKUP", "ГПР"},
    NameRow{"HOUR", "ЧАС"},
    NameRow{"IF", "ЕСЛИ"},
    NameRow{"IFERROR", "ЕСЛИОШИБКА"},
    NameRow{"INDEX", "ИНДЕКС"},
    NameRow{"INT", "ЦЕЛОЕ"},
    NameRow{"ISBLANK", "ЕПУСТО"},
    NameRow{"ISERR", "ЕОШ"},
    NameRow{"ISERROR", "ЕОШИБКА"},
    NameRow{"ISEVEN", "ЕЧЁТН"},
    NameRow{"ISLOGICAL", "ЕЛОГИЧ"},
    NameRow{"ISNA", "ЕНД"},
    NameRow{"ISNUMBER", "ЕЧИСЛО"},
    NameRow{"ISODD", "ЕНЕЧЁТ"},
    NameRow{"ISTEXT", "ЕТЕКСТ"},
    NameRow{"LARGE", "НАИБОЛЬШИЙ"},
    NameRow{"LCM", "НОК"},
    NameRow{"LEFT", "ЛЕВСИМВ"},
    NameRow{"LEN", "ДЛСТР"},
    NameRow{"LN", "LN"},
    NameRow{"LOG", "LOG"},
    NameRow{"LOG10", "LOG10"},
    NameRow{"LOOKUP", "ПРОСМОТР"},
    NameRow{"LOWER", "СТРОЧН"},
    NameRow{"MATCH", "ПОИСКПОЗ"},
    NameRow{"MAX", "МАКС"},
    NameRow{"MEDIAN", "МЕДИАНА"},
    NameRow{"MID", "ПСТР"},
    NameRow{"MIN", "МИН"},
    NameRow{"MINUTE", "МИНУТЫ"},
    NameRow{"MOD", "ОСТАТ"},
    NameRow{"MODE", "МОДА"},
    NameRow{"MONTH", "МЕСЯЦ"},
    NameRow{"MROUND", "ОКРУГЛТ"},
    NameRow{"N", "Ч"},
    NameRow{"NA", "НД"},
    NameRow{"NOT", "НЕ"},
    NameRow{"NOW", "ТДАТА"},
    NameRow{"OCT2DEC", "ВОСЬМ.В.ДЕС"},
    NameRow{"ODD", "НЕЧЁТ"},
    NameRow{"OR", "ИЛИ"},
    NameRow{"PERMUT", "ПЕРЕСТ"},
    NameRow{"PI", "ПИ"},
    NameRow{"POWER", "СТЕПЕНЬ"},
    NameRow{"PRODUCT", "ПРОИЗВЕД"},
    NameRow{"PROPER", "ПРОПНАЧ"},
    NameRow{"QUOTIENT", "ЧАСТНОЕ"},
    NameRow{"RADIANS", "РАДИАНЫ"},
    NameRow{"RAND", "СЛЧИС"},
    NameRow{"RANDBETWEEN", "СЛУЧМЕЖДУ"},
    NameRow{"RANK", "РАНГ"},
    NameRow{"REPLACE", "ЗАМЕНИТЬ"},
    NameRow{"REPT", "ПОВТОР"},
    NameRow{"RIGHT", "ПРАВСИМВ"},
    NameRow{"ROMAN", "РИМСКОЕ"},
    NameRow{"ROUND", "ОКРУГЛ"},
    NameRow{"ROUNDDOWN", "ОКРУГЛВНИЗ"},
    NameRow{"ROUNDUP", "ОКРУГЛВВЕРХ"},
    NameRow{"ROW", "СТРОКА"},
    NameRow{"ROWS", "ЧСТРОК"},
    NameRow{"SEARCH", "ПОИСК"},
    NameRow{"SECOND", "СЕКУНДЫ"},
    NameRow{"SIGN", "ЗНАК"},
    NameRow{"SIN", "SIN"},
    NameRow{"SMALL", "НАИМЕНЬШИЙ"},
    NameRow{"SQRT", "КОРЕНЬ"},
    NameRow{"STDEV", "СТАНДОТКЛОН"},
    NameRow{"SUBSTITUTE", "ПОДСТАВИТЬ"},
    NameRow{"SUBTOTAL", "ПРОМЕЖУТОЧНЫЕ.ИТОГИ"},
    NameRow{"SUM", "СУММ"},
    NameRow{"SUMIF", "СУММЕСЛИ"},
    NameRow{"SUMIFS", "СУММЕСЛИМН"},
    NameRow{"SUMPRODUCT", "СУММПРОИЗВ"},
    NameRow{"SUMSQ", "СУММКВ"},
    NameRow{"T", "Т"},
    NameRow{"TAN", "TAN"},
    NameRow{"TEXT", "ТЕКСТ"},
    NameRow{"TIME", "ВРЕМЯ"},
    NameRow{"TIMEVALUE", "ВРЕМЗНАЧ"},
    NameRow{"TODAY", "СЕГОДНЯ"},
    NameRow{"TRIM", "СЖПРОБЕЛЫ"},
    NameRow{"TRUE", "ИСТИНА"},
    NameRow{"TRUNC", "ОТБР"},
    NameRow{"UPPER", "ПРОПИСН"},
    NameRow{"VALUE", "ЗНАЧЕН"},
    NameRow{"VAR", "ДИСП"},
    NameRow{"VLOOKUP", "ВПР"},
    NameRow{"WEEKDAY", "ДЕНЬНЕД"},
    NameRow{"YEAR", "ГОД"},
};

// Error literals in ErrorCode order.
constexpr std::array kErrorNames{
    NameRow{"#NULL!", "#ПУСТО!"},  NameRow{"#DIV/0!", "#ДЕЛ/0!"}, NameRow{"#VALUE!", "#ЗНАЧ!"},
    NameRow{"#REF!", "#ССЫЛ!"},    NameRow{"#NAME?", "#ИМЯ?"},    NameRow{"#NUM!", "#ЧИСЛО!"},
    NameRow{"#N/A", "#Н/Д"},
};

struct Maps {
  QHash<QString, QString> toRussian;
  QHash<QString, QString> fromRussian;  // keyed by foldName
};

const Maps& maps() {
  static const Maps m = [] {
    Maps built;
    for (const NameRow& row : kFunctionNames) {
      const QString canonical = QString::fromUtf8(row.canonical);
      const QString russian = QString::fromUtf8(row.russian);
      built.toRussian.insert(canonical, russian);
      built.fromRussian.insert(foldName(russian), canonical);
    }
    return built;
  }();
  return m;
}

}  // namespace

QString foldName(QStringView name) {
  QString folded = name.toString().toUpper();
  folded.replace(QChar(0x0401), QChar(0x0415));  // Ё -> Е
  return folded;
}

QString russianFunctionName(QStringView canonical) {
  const auto& m = maps().toRussian;
  const auto it = m.constFind(canonical.toString());
  return it == m.constEnd() ? canonical.toString() : it.value();
}

QString canonicalFromRussian(QStringView typed) {
  const auto& m = maps().fromRussian;
  return m.value(foldName(typed));
}

QString russianErrorName(ErrorCode code) {
  return QString::fromUtf8(kErrorNames[static_cast<size_t>(code)].russian);
}
QString canonicalErrorName(ErrorCode code) {
  return QString::fromUtf8(kErrorNames[static_cast<size_t>(code)].canonical);
}

int matchErrorLiteral(QStringView text, bool russian, ErrorCode* code) {
  for (size_t i = 0; i < kErrorNames.size(); ++i) {
    const QString literal = QString::fromUtf8(russian ? kErrorNames[i].russian : kErrorNames[i].canonical);
    if (text.startsWith(literal, Qt::CaseInsensitive)) {
      *code = static_cast<ErrorCode>(i);
      return literal.size();
    }
  }
  return 0;
}

QString russianBoolean(bool b) { return b ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ"); }
QString canonicalBoolean(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

const char* typeName(ValueType type) {
  switch (type) {
    case ValueType::Empty: return "empty";
    case ValueType::Number: return "number";
    case ValueType::Text: return "text";
    case ValueType::Boolean: return "boolean";
    case ValueType::Error: return "error";
  }
  return "empty";
}

}  // namespace sheet
