#include "tests/platform/sheet/xlsx/xlsx_fixture.h"

#include "platform/sheet/xlsx/xlsx_zip.h"

namespace sheet::xlsx::fixture {

namespace {

const char kContentTypes[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/><Override PartName="/xl/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/><Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/></Types>)";

const char kRootRels[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/></Relationships>)";

const char kWorkbook[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><fileVersion appName="Calc"/><workbookPr backupFile="false" showObjects="all" date1904="false"/><bookViews><workbookView activeTab="0"/></bookViews><sheets><sheet name="Данные" sheetId="1" state="visible" r:id="rId2"/><sheet name="Итог" sheetId="2" state="visible" r:id="rId3"/></sheets><definedNames><definedName name="Ставка">Данные!$B$2</definedName></definedNames><calcPr iterateCount="100" refMode="A1"/></workbook>)";

const char kWorkbookRels[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/><Relationship Id="rId6" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" Target="theme/theme1.xml"/></Relationships>)";

const char kStyles[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="0.00&quot; р.&quot;"/></numFmts><fonts count="3"><font><sz val="10"/><name val="Arial"/><family val="2"/></font><font><b val="true"/><i/><sz val="14"/><color rgb="FFC00000"/><name val="Liberation Sans"/></font><font><b val="0"/><sz val="11"/><color theme="1" tint="0.5"/><name val="Calibri"/></font></fonts><fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill><fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill></fills><borders count="1"><border diagonalUp="false"><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="164" fontId="1" fillId="2" borderId="0" xfId="0" applyFont="true"><alignment horizontal="center" vertical="bottom" wrapText="true"/><protection locked="true"/></xf><xf numFmtId="10" fontId="2" fillId="0" borderId="0" xfId="0"><alignment horizontal="right"/></xf></cellXfs><cellStyles count="1"><cellStyle name="Default" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";

const char kSharedStrings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3"><si><t>Товар</t></si><si><r><rPr><b/></rPr><t xml:space="preserve">Цена </t></r><r><t>за шт.</t></r><rPh sb="0" eb="1"><t>x</t></rPh></si><si><t>a_x000D_b</t></si></sst>)";

const char kSheet1[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac"><sheetPr filterMode="false"><pageSetUpPr fitToPage="false"/></sheetPr><dimension ref="A1:D5"/><sheetViews><sheetView tabSelected="1" workbookViewId="0"><selection activeCell="B2" sqref="B2"/></sheetView></sheetViews><sheetFormatPr defaultColWidth="9.1" defaultRowHeight="12.8" zeroHeight="false"/><cols><col min="1" max="1" width="20.5" customWidth="1" style="0"/><col min="2" max="4" width="11.52"/></cols><sheetData><row r="1" spans="1:4" ht="24" customHeight="1" x14ac:dyDescent="0.25"><c r="A1" s="1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c t="inlineStr"><is><t xml:space="preserve"> Кол-во</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><r><t>Мы</t></r><r><t>ло</t></r></is></c><c r="B2" s="2"><v>0.125</v></c><c r="C2"><v>4</v></c><c r="D2"><f t="shared" ref="D2:D4" si="0">B2*$C$2+SUM(B$2:B2)</f><v>0.625</v></c></row><row r="3"><c r="B3"><v>3</v></c><c r="D3"><f t="shared" si="0"/><v>15.125</v></c></row><row r="4"><c r="A4" t="b"><v>1</v></c><c r="B4" t="e"><v>#DIV/0!</v></c><c r="C4" t="str"><f>UPPER(A2)</f><v>МЫЛО</v></c><c r="D4"><f t="shared" si="0"/><v>0</v></c></row><row r="5" hidden="true"><c r="A5" s="2"/><c r="B5"><f t="array" ref="B5">SUM(B2:B3*C2:C3)</f><v>12.5</v></c></row></sheetData><mergeCells count="1"><mergeCell ref="A1:A2"/></mergeCells><conditionalFormatting sqref="B2:B4"><cfRule type="cellIs" priority="1" operator="greaterThan"><formula>1</formula></cfRule></conditionalFormatting><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";

const char kSheet2[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="3"><c r="C3"><f>Данные!D2*2</f><v>1.25</v></c></row></sheetData></worksheet>)";

const char kCalcChain[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="D2" i="1"/><c r="C3" i="2"/></calcChain>)";

const char kTheme[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office"><a:themeElements><a:clrScheme name="Office"><a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2><a:accent1><a:srgbClr val="4F81BD"/></a:accent1></a:clrScheme></a:themeElements></a:theme>)";

const char kApp[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"><Application>Calc</Application></Properties>)";

}  // namespace

std::vector<Part> foreignParts() {
  return {
      {QStringLiteral("[Content_Types].xml"), kContentTypes},
      {QStringLiteral("_rels/.rels"), kRootRels},
      {QStringLiteral("docProps/app.xml"), kApp},
      {QStringLiteral("xl/workbook.xml"), kWorkbook},
      {QStringLiteral("xl/_rels/workbook.xml.rels"), kWorkbookRels},
      {QStringLiteral("xl/styles.xml"), kStyles},
      {QStringLiteral("xl/sharedStrings.xml"), kSharedStrings},
      {QStringLiteral("xl/worksheets/sheet1.xml"), kSheet1},
      {QStringLiteral("xl/worksheets/sheet2.xml"), kSheet2},
      {QStringLiteral("xl/calcChain.xml"), kCalcChain},
      {QStringLiteral("xl/theme/theme1.xml"), kTheme},
      {QStringLiteral("xl/media/image1.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
  };
}

QByteArray zipOf(const std::vector<Part>& parts) { return writeArchive(parts); }

std::vector<Part> unzip(const QByteArray& bytes) {
  auto parts = readArchive(bytes);
  if (auto* e = std::get_if<Error>(&parts)) {
    ADD_FAILURE() << e->message.toStdString();
    return {};
  }
  return std::get<std::vector<Part>>(parts);
}

const Part* findPart(const std::vector<Part>& parts, const QString& name) {
  for (const Part& p : parts)
    if (p.name == name) return &p;
  return nullptr;
}

std::vector<Part> withPart(std::vector<Part> parts, const QString& name, const QByteArray& data) {
  for (Part& p : parts)
    if (p.name == name) {
      p.data = data;
      return parts;
    }
  parts.push_back({name, data});
  return parts;
}

Package readOk(const QByteArray& bytes) {
  auto result = read(bytes);
  if (auto* e = std::get_if<Error>(&result)) {
    ADD_FAILURE() << "read failed in " << e->part.toStdString() << ":" << e->line << ": " << e->message.toStdString();
    return {};
  }
  return std::get<Package>(std::move(result));
}

const CellRecord* cellAt(const SheetData& sheet, const char* name) {
  int row = 0, col = 0;
  if (!parseCellName(QString::fromLatin1(name), &row, &col)) return nullptr;
  for (const CellRecord& c : sheet.cells)
    if (c.row == row && c.col == col) return &c;
  return nullptr;
}

CellRecord* cellAt(SheetData& sheet, const char* name) {
  return const_cast<CellRecord*>(cellAt(std::as_const(sheet), name));
}

}  // namespace sheet::xlsx::fixture
