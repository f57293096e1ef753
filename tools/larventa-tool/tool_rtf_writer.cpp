#include "tools/larventa-tool/tool_rtf_writer.h"

#include "tools/larventa-tool/tool_rtf_out.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPainter>
#include <array>
#include <variant>
#include <vector>

namespace larventa_tool {

namespace {

// ---- The article, independent of how it is written. ----

struct Span {
  QString text;
  bool bold = false;
  int colour = 0;  // index in kColours, 0: automatic
};
struct Heading { QString text; int level; };  // level 1 is the title
struct Text { std::vector<Span> spans; };
struct List { bool numbered; std::vector<QString> items; };
struct Keys { std::vector<std::pair<QString, QString>> rows; };
struct Picture { QByteArray png; int width, height; };
using Block = std::variant<Heading, Text, List, Keys, Picture>;

struct Colour { int r, g, b; };
constexpr std::array<Colour, 4> kColours{{{0, 0, 0}, {192, 0, 0}, {0, 0, 160}, {0, 112, 0}}};

const std::array<QString, 12>& sentences() {
  static const std::array<QString, 12> kSentences = {
      QStringLiteral("Табличный процессор Excel 2007 хранит данные в ячейках рабочего листа, а листы собраны в книгу."),
      QStringLiteral("Каждая ячейка имеет адрес, составленный из буквы столбца и номера строки, например A1 или C12."),
      QStringLiteral("Лента с вкладками «Главная», «Вставка» и «Формулы» заменила прежние меню и панели инструментов."),
      QStringLiteral("Формула всегда начинается со знака равенства и может ссылаться на другие ячейки листа."),
      QStringLiteral("При копировании формулы относительные ссылки меняются, а абсолютные — со знаком $ — остаются прежними."),
      QStringLiteral("Кнопка «Office» в левом верхнем углу окна открывает команды создания, открытия и сохранения книги."),
      QStringLiteral("Строка формул показывает содержимое активной ячейки и позволяет его изменить."),
      QStringLiteral("Маркер заполнения в правом нижнем углу выделения продолжает ряды чисел, дат и дней недели."),
      QStringLiteral("Диаграмма строится по выделенному диапазону и сразу меняется вместе с данными."),
      QStringLiteral("Панель быстрого доступа можно дополнить любимыми командами, чтобы не искать их на ленте."),
      QStringLiteral("Функция СУММ складывает числа диапазона, а функция СРЗНАЧ находит их среднее значение."),
      QStringLiteral("Условное форматирование выделяет цветом ячейки, значения которых отвечают заданному правилу."),
  };
  return kSentences;
}

const std::array<std::pair<QString, QString>, 10>& keys() {
  static const std::array<std::pair<QString, QString>, 10> kKeys = {{
      {"Ctrl+C", QStringLiteral("Копировать выделенные ячейки")},
      {"Ctrl+V", QStringLiteral("Вставить из буфера обмена")},
      {"Ctrl+Z", QStringLiteral("Отменить последнее действие")},
      {"Ctrl+S", QStringLiteral("Сохранить книгу")},
      {"F2", QStringLiteral("Изменить содержимое ячейки")},
      {"F4", QStringLiteral("Повторить действие или сменить тип ссылки")},
      {"Ctrl+Home", QStringLiteral("Перейти к ячейке A1")},
      {"Shift+F11", QStringLiteral("Вставить новый лист")},
      {"Alt+=", QStringLiteral("Автосумма")},
      {"Ctrl+1", QStringLiteral("Открыть окно «Формат ячеек»")},
  }};
  return kKeys;
}

const std::array<QString, 8>& steps() {
  static const std::array<QString, 8> kSteps = {
      QStringLiteral("выделите ячейку или диапазон;"),
      QStringLiteral("откройте вкладку «Главная»;"),
      QStringLiteral("нажмите кнопку на ленте;"),
      QStringLiteral("выберите нужный вариант в списке;"),
      QStringLiteral("введите значение и нажмите Enter;"),
      QStringLiteral("проверьте результат в строке формул;"),
      QStringLiteral("сохраните книгу под новым именем;"),
      QStringLiteral("закройте окно кнопкой «ОК»."),
  };
  return kSteps;
}

// A small picture of a worksheet with a bar chart, drawn in code.
Picture drawPicture(int variant) {
  const int width = 120 + (variant % 3) * 20, height = 80;
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QColor(200, 200, 200));
  for (int x = 0; x < width; x += 24) painter.drawLine(x, 0, x, height);
  for (int y = 0; y < height; y += 12) painter.drawLine(0, y, width, y);
  const Colour c = kColours[1 + variant % 3];
  for (int bar = 0; bar < 4; ++bar) {
    const int h = 14 + ((variant * 7 + bar * 13) % 40);
    painter.fillRect(10 + bar * 26, height - 6 - h, 16, h, QColor(c.r, c.g, c.b));
  }
  painter.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  return {png, width, height};
}

QString sentence(int variant, int i) { return sentences()[(variant * 5 + i) % sentences().size()]; }

// One section: a subheading, two paragraphs (one with a coloured word), the
// lists, the keys and, when asked, a picture.
void addSection(std::vector<Block>& blocks, const QString& heading, int variant, bool picture) {
  blocks.push_back(Heading{heading, 2});
  blocks.push_back(Text{{{sentence(variant, 0) + ' '}, {sentence(variant, 1) + ' '}, {sentence(variant, 2)}}});
  blocks.push_back(Text{{{QStringLiteral("Обратите внимание: ")},
                         {QStringLiteral("важно"), true, 1 + variant % 3},
                         {QStringLiteral(" запомнить порядок действий. ") + sentence(variant, 3)}}});
  List bullets{false, {}};
  for (int i = 0; i < 3 + variant % 2; ++i) bullets.items.push_back(sentence(variant, 4 + i));
  blocks.push_back(bullets);
  List numbered{true, {}};
  for (int i = 0; i < 4; ++i) numbered.items.push_back(steps()[(variant + i) % steps().size()]);
  blocks.push_back(numbered);
  Keys table;
  for (int i = 0; i < 4 + variant % 2; ++i) table.rows.push_back(keys()[(variant * 3 + i) % keys().size()]);
  blocks.push_back(table);
  if (picture) blocks.push_back(drawPicture(variant));
  blocks.push_back(Text{{{sentence(variant, 8) + ' '}, {sentence(variant, 9)}}});
}

// ---- Rich text. ----

void writeBlocks(RtfOut& out, const std::vector<Block>& blocks, qsizetype from, int variant);

void writeRtf(RtfOut& out, const std::vector<Block>& blocks, int variant) {
  out.raw("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset204{\\*\\fname Arial;}Arial CYR;}"
          "{\\f1\\froman\\fprq2\\fcharset204 Times New Roman;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl ;");
  for (size_t i = 1; i < kColours.size(); ++i)
    out.raw(QByteArray("\\red") + QByteArray::number(kColours[i].r) + "\\green" + QByteArray::number(kColours[i].g) +
            "\\blue" + QByteArray::number(kColours[i].b) + ";");
  out.raw("}\r\n{\\*\\generator Msftedit 5.41.21.2508;}\\viewkind4\\uc1");
  writeBlocks(out, blocks, 0, variant);
  out.raw("}\r\n");
}

void writeBlocks(RtfOut& out, const std::vector<Block>& blocks, qsizetype from, int variant) {
  const QByteArray body = variant % 2 ? "\\f1\\fs24" : "\\f0\\fs20";
  for (qsizetype i = from; i < qsizetype(blocks.size()); ++i) {
    const Block& block = blocks[i];
    if (const auto* h = std::get_if<Heading>(&block)) {
      out.raw(h->level == 1 ? "\\pard\\qc\\sa240\\b\\f0\\fs32 " : "\\pard\\sb120\\sa60\\b\\f0\\fs24 ");
      out.text(h->text);
      out.raw("\\b0\\par\r\n");
    } else if (const auto* t = std::get_if<Text>(&block)) {
      out.raw("\\pard\\qj\\fi360\\sa120" + body + " ");
      for (const Span& span : t->spans) {
        if (span.bold || span.colour) {
          out.raw(QByteArray("{") + (span.bold ? "\\b" : "") + (span.colour ? "\\cf" + QByteArray::number(span.colour) : "") + " ");
          out.text(span.text);
          out.raw("}");
        } else {
          out.text(span.text);
        }
      }
      out.raw("\\par\r\n");
    } else if (const auto* l = std::get_if<List>(&block)) {
      int n = 0;
      for (const QString& item : l->items) {
        if (l->numbered) {
          out.raw("{\\pntext" + body + " " + QByteArray::number(++n) + ".\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\r\n");
        } else {
          out.raw("{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\r\n");
        }
        out.raw("\\pard\\fi-360\\li720\\sa60" + body + " ");
        out.text(item);
        out.raw("\\par\r\n");
      }
    } else if (const auto* k = std::get_if<Keys>(&block)) {
      const QByteArray row =
          "\\trowd\\trgaph108\\trleft-108\\trbrdrt\\brdrs\\brdrw10 \\trbrdrl\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10 "
          "\\trbrdrr\\brdrs\\brdrw10 \\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs"
          "\\clbrdrr\\brdrw15\\brdrs \\cellx1800\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15"
          "\\brdrs\\clbrdrr\\brdrw15\\brdrs \\cellx6500\r\n";
      out.raw(row + "\\pard\\intbl\\b" + body + " ");
      out.text(QStringLiteral("Клавиши"));
      out.raw("\\cell ");
      out.text(QStringLiteral("Действие"));
      out.raw("\\b0\\cell\\row\r\n");
      for (const auto& [key, action] : k->rows) {
        out.raw(row + "\\pard\\intbl" + body + " ");
        out.text(key);
        out.raw("\\cell ");
        out.text(action);
        out.raw("\\cell\\row\r\n");
      }
      out.raw("\\pard" + body + "\\par\r\n");
    } else if (const auto* p = std::get_if<Picture>(&block)) {
      out.raw("\\pard\\qc{\\*\\shppict{\\pict\\picscalex100\\picscaley100\\picw" + QByteArray::number(p->width) +
              "\\pich" + QByteArray::number(p->height) + "\\picwgoal" + QByteArray::number(p->width * 15) +
              "\\pichgoal" + QByteArray::number(p->height * 15) + "\\pngblip\r\n");
      const QByteArray hex = p->png.toHex();
      for (qsizetype i = 0; i < hex.size(); i += 128) out.raw(hex.mid(i, 128) + "\r\n");
      out.raw("}}\\par\r\n");
    }
  }
}

// ---- HTML of the same article. ----

QString writeHtml(const std::vector<Block>& blocks, int variant, QList<QPair<QString, QByteArray>>* pictures) {
  const QString font = variant % 2 ? QStringLiteral("font-family:'Times New Roman'; font-size:12pt")
                                   : QStringLiteral("font-family:Arial; font-size:10pt");
  QString html = QStringLiteral("<html><body>");
  int pictureCount = 0;
  for (const Block& block : blocks) {
    if (const auto* h = std::get_if<Heading>(&block)) {
      html += h->level == 1 ? QStringLiteral("<p align=\"center\" style=\"margin-bottom:16px\"><b><span style=\"font-family:Arial; font-size:16pt\">")
                            : QStringLiteral("<p style=\"margin-top:8px; margin-bottom:4px\"><b><span style=\"font-family:Arial; font-size:12pt\">");
      html += h->text.toHtmlEscaped() + QStringLiteral("</span></b></p>");
    } else if (const auto* t = std::get_if<Text>(&block)) {
      html += QStringLiteral("<p align=\"justify\" style=\"text-indent:24px; margin-bottom:8px; %1\">").arg(font);
      for (const Span& span : t->spans) {
        QString s = span.text.toHtmlEscaped();
        if (span.colour) {
          const Colour c = kColours[span.colour];
          s = QStringLiteral("<span style=\"color:#%1%2%3\">%4</span>")
                  .arg(c.r, 2, 16, QChar('0')).arg(c.g, 2, 16, QChar('0')).arg(c.b, 2, 16, QChar('0')).arg(s);
        }
        if (span.bold) s = QStringLiteral("<b>") + s + QStringLiteral("</b>");
        html += s;
      }
      html += QStringLiteral("</p>");
    } else if (const auto* l = std::get_if<List>(&block)) {
      html += l->numbered ? QStringLiteral("<ol>") : QStringLiteral("<ul>");
      for (const QString& item : l->items)
        html += QStringLiteral("<li style=\"margin-bottom:4px; %1\">%2</li>").arg(font, item.toHtmlEscaped());
      html += l->numbered ? QStringLiteral("</ol>") : QStringLiteral("</ul>");
    } else if (const auto* k = std::get_if<Keys>(&block)) {
      html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" style=\"border-collapse:collapse\">"
                             "<tr><td width=\"120\"><b><span style=\"%1\">Клавиши</span></b></td>"
                             "<td width=\"313\"><b><span style=\"%1\">Действие</span></b></td></tr>").arg(font);
      for (const auto& [key, action] : k->rows)
        html += QStringLiteral("<tr><td><span style=\"%1\">%2</span></td><td><span style=\"%1\">%3</span></td></tr>")
                    .arg(font, key.toHtmlEscaped(), action.toHtmlEscaped());
      html += QStringLiteral("</table><p style=\"%1\"></p>").arg(font);
    } else if (const auto* p = std::get_if<Picture>(&block)) {
      const QString name = QStringLiteral("picture%1.png").arg(++pictureCount);
      if (pictures) pictures->append({name, p->png});
      html += QStringLiteral("<p align=\"center\"><img src=\"%1\" width=\"%2\" height=\"%3\"></p>")
                  .arg(name).arg(p->width).arg(p->height);
    }
  }
  return html + QStringLiteral("</body></html>");
}

std::vector<Block> articleOfSize(qsizetype bytes, int variant) {
  std::vector<Block> blocks{Heading{QStringLiteral("РАБОТА С КНИГАМИ EXCEL. ЧАСТЬ %1").arg(variant + 1), 1}};
  // Sections (a picture in every fourth) until the rich text is long enough;
  // the header and the title are well under a kilobyte.
  qsizetype written = 1024;
  for (int s = 0; written < bytes; ++s) {
    const qsizetype from = qsizetype(blocks.size());
    addSection(blocks, QStringLiteral("%1. Раздел %1").arg(s + 1), variant + s, s % 4 == 0);
    RtfOut section;
    writeBlocks(section, blocks, from, variant);
    written += section.bytes().size();
  }
  return blocks;
}

}  // namespace

QByteArray demoArticle(const QString& title, const QString& topic, int variant) {
  std::vector<Block> blocks{Heading{title, 1}};
  addSection(blocks, topic, variant, true);
  RtfOut out;
  writeRtf(out, blocks, variant);
  return out.bytes();
}

QByteArray demoArticleOfSize(qsizetype bytes, int variant) {
  // Sections are added until the article reaches the size asked for.
  std::vector<Block> blocks = articleOfSize(bytes, variant);
  RtfOut out;
  writeRtf(out, blocks, variant);
  return out.bytes();
}

QString demoArticleHtmlOfSize(qsizetype bytes, int variant, QList<QPair<QString, QByteArray>>* pictures) {
  return writeHtml(articleOfSize(bytes, variant), variant, pictures);
}

}  // namespace larventa_tool
