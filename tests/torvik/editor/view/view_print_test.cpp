// Printing, read back from the PDF it makes: pages are printed offscreen to
// a PDF file and turned into text with `pdftotext -layout`. One table holds
// the page layouts that matter (header and footer templates, wrapped and
// over-tall lines, selections); the long document checks the page count.
// The sizes of the documents follow the job's own layout (wrap width and
// rows per page), so the cases hold for any font the machine has.
#include <QLineEdit>
#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>

#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>

#include "page_setup_dlg.h"
#include "print_commands.h"
#include "print_job.h"
#include "print_layout.h"
#include "view_fixture.h"

namespace view_test {
namespace {

using Pages = std::vector<std::vector<std::string>>;

// The layout a job found: characters per row, body rows per page.
struct Layout {
    int wrap;
    int rows;
};

struct Selection {
    int startLine, startColumn, endLine, endColumn;
};

std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            out.append(chunk, n);
        pclose(pipe);
    }
    return out;
}

// The text of each page, its lines without trailing blanks, blank lines left
// out.
Pages ReadPdf(const std::string& pdf) {
    Pages pages(1);
    std::istringstream text(Run("pdftotext -layout '" + pdf + "' -"));
    for (std::string line; std::getline(text, line);) {
        for (size_t feed; (feed = line.find('\f')) != std::string::npos;) {
            line.erase(0, feed + 1);
            pages.emplace_back();
        }
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty())
            pages.back().push_back(line);
    }
    if (pages.back().empty())
        pages.pop_back();  // the form feed after the last page
    return pages;
}

std::string Repeat(char c, int count) {
    return std::string(std::max(0, count), c);
}

// Lines "L1".."Ln", each ended by CR LF.
std::string NumberedLines(int from, int to) {
    std::string text;
    for (int n = from; n <= to; ++n)
        text += "L" + std::to_string(n) + "\r\n";
    return text;
}

std::vector<std::string> NumberedRows(int from, int to) {
    std::vector<std::string> rows;
    for (int n = from; n <= to; ++n)
        rows.push_back("L" + std::to_string(n));
    return rows;
}

// A line of count rows, row k all of the letter 'a' + k, the last one half
// full; and those rows as printed.
std::string LetterLine(int count, int wrap) {
    std::string line;
    for (int k = 0; k < count; ++k)
        line += Repeat(char('a' + k % 26), k + 1 < count ? wrap : wrap / 2);
    return line;
}

std::vector<std::string> LetterRows(int from, int to, int count, int wrap) {
    std::vector<std::string> rows;
    for (int k = from; k < to; ++k)
        rows.push_back(Repeat(char('a' + k % 26), k + 1 < count ? wrap : wrap / 2));
    return rows;
}

std::string TimeText(const char* pattern, std::time_t time) {
    std::tm parts{};
    localtime_r(&time, &parts);
    char text[256];
    return std::string(text, std::strftime(text, sizeof text, pattern, &parts));
}

struct PrintTest : ViewTest {
    QPrinter printer{QPrinter::HighResolution};
    std::string pdf = folder.PathOf("out.pdf");

    PrintTest() {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    }

    void SetTemplates(const std::string& header, const std::string& footer) {
        profile.WriteProfileString("PageSetup", "Header", header);
        profile.WriteProfileString("PageSetup", "Footer", footer);
    }

    // Prints text (as the file at path) and reads the pages back; layout
    // gets the job's layout.
    Pages Print(const std::string& text, const std::string& path,
                std::optional<Selection> selection = {}, Layout* layout = nullptr) {
        SECEditBuffer& buffer = NewBuffer(text);
        TestView* view = NewView(buffer);
        if (selection) {
            // As the keys select: down to the end line, then along it.
            view->GoTo(selection->startLine, selection->startColumn);
            for (int n = selection->startLine; n < selection->endLine; ++n)
                view->executeCommand(edit_cmd::SelectDown);
            view->executeCommand(edit_cmd::SelectHome);
            for (int column = 0; column < selection->endColumn; ++column)
                view->executeCommand(edit_cmd::SelectRight);
            EXPECT_EQ(view->selStartNumber(), selection->startLine);
            EXPECT_EQ(view->selEndNumber(), selection->endLine);
            EXPECT_EQ(view->selEndColumn(), selection->endColumn);
        }
        SECEditPrintJob job(*view, {QString::fromStdString(path), QStringLiteral("untitled")},
                            selection.has_value());
        EXPECT_TRUE(SECEditPrint(job, printer));
        if (layout)
            *layout = {job.wrapWidth(), job.linesPerPage()};
        return ReadPdf(pdf);
    }

    // The layout of a job with these templates on this printer.
    Layout Measure() {
        Layout layout{};
        Print("x\r\n", "", {}, &layout);
        return layout;
    }
};

TEST_F(PrintTest, PageLayouts) {
    // A file with a known time, in a folder whose name holds "%" and whose
    // name holds both codes, for the header to show.
    std::filesystem::create_directory(folder.Path() / "50%");
    const std::string path = folder.Write("50%/x&p%d.bas", "");
    const std::time_t fileTime = 1700000000;
    const utimbuf times{fileTime, fileTime};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
    const std::string header = path + " " + TimeText("%c", fileTime);

    struct Case {
        const char* name;
        const char* headerTemplate;
        const char* footerTemplate;
        std::function<std::string(Layout)> text;
        std::optional<Selection> selection;
        std::function<Pages(Layout)> expected;
    };
    const Case cases[] = {
        {"default templates: the path and file time on top, the page number below",
         "&f %c",
         "Page: &p",
         [](Layout) { return std::string("10 PRINT 1\r\n20 GOTO 10"); },
         {},
         [&](Layout) {
             return Pages{{header, "10 PRINT 1", "20 GOTO 10", "Page: 1"}};
         }},
        {"empty header: no header, the body first",
         "",
         "Page: &p",
         [](Layout) { return std::string("10 PRINT 1\r\n20 GOTO 10"); },
         {},
         [](Layout) {
             return Pages{{"10 PRINT 1", "20 GOTO 10", "Page: 1"}};
         }},
        {"a line of two and a half rows takes three; two rows left: it starts the next page",
         "",
         "&p",
         [](Layout l) { return NumberedLines(1, l.rows - 2) + LetterLine(3, l.wrap) + "\r\nend"; },
         {},
         [](Layout l) {
             Pages pages{NumberedRows(1, l.rows - 2), LetterRows(0, 3, 3, l.wrap)};
             pages[0].push_back("1");
             pages[1].push_back("end");
             pages[1].push_back("2");
             return pages;
         }},
        {"selection from the middle of line 3 to column 0 of line 7 prints lines 3 to 6", "", "",
         [](Layout) { return NumberedLines(1, 9); }, Selection{3, 1, 7, 0},
         [](Layout) { return Pages{NumberedRows(3, 6)}; }},
        {"a selection ending inside line 7 prints it too", "", "",
         [](Layout) { return NumberedLines(1, 9); }, Selection{3, 1, 7, 1},
         [](Layout) { return Pages{NumberedRows(3, 7)}; }},
        {"only the first &p is a page number",
         "",
         "&p of &p",
         [](Layout) { return std::string("x"); },
         {},
         [](Layout) {
             return Pages{{"x", "1 of &p"}};
         }},
        {"a path with % and &p is printed as it is",
         "[&f] &p %Y",
         "",
         [](Layout) { return std::string("x"); },
         {},
         [&](Layout) {
             return Pages{{"[" + path + "] 1 " + TimeText("%Y", fileTime), "x"}};
         }},
        {"a line taller than a page runs on over the next",
         "",
         "",
         [](Layout l) { return "first\r\n" + LetterLine(l.rows + 2, l.wrap) + "\r\nlast"; },
         {},
         [](Layout l) {
             Pages pages{{"first"}, LetterRows(l.rows - 1, l.rows + 2, l.rows + 2, l.wrap)};
             const auto top = LetterRows(0, l.rows - 1, l.rows + 2, l.wrap);
             pages[0].insert(pages[0].end(), top.begin(), top.end());
             pages[1].push_back("last");
             return pages;
         }},
        {"a wrapped last line that does not fit moves to the next page",
         "",
         "",
         [](Layout l) { return NumberedLines(1, l.rows - 1) + LetterLine(2, l.wrap); },
         {},
         [](Layout l) {
             return Pages{NumberedRows(1, l.rows - 1), LetterRows(0, 2, 2, l.wrap)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTemplates(c.headerTemplate, c.footerTemplate);
        const Layout layout = Measure();
        ASSERT_GT(layout.rows, 4);
        ASSERT_GT(layout.wrap, 10);
        EXPECT_EQ(Print(c.text(layout), path, c.selection), c.expected(layout));
    }
}

// The top of the first word on page 1 that reads word, in points from the
// paper's top edge; -1 when there is none.
double WordTop(const std::string& pdf, const std::string& word) {
    const std::string html = Run("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
    const size_t found = html.find(">" + word + "</word>");
    if (found == std::string::npos)
        return -1;
    const size_t at = html.find("yMin=\"", html.rfind("<word", found));
    return std::stod(html.substr(at + 6));
}

TEST_F(PrintTest, EmptyHeaderPutsTheBodyAtTheTop) {
    const double margin = 10 / 25.4 * 72;  // 10 mm in points
    SetTemplates("", "Page: &p");
    Print("10 PRINT 1\r\n", "");
    EXPECT_NEAR(WordTop(pdf, "PRINT"), margin, 3.0);
    SetTemplates("&f", "Page: &p");
    Print("10 PRINT 1\r\n", "/header.bas");
    EXPECT_NEAR(WordTop(pdf, "/header.bas"), margin, 3.0);
    EXPECT_GT(WordTop(pdf, "PRINT"), margin + 10) << "below the header and its rule";
}

TEST_F(PrintTest, LongDocumentPageCount) {
    const Layout layout = Measure();  // default templates: header and footer
    const int lines = 1000;
    const Pages pages = Print(NumberedLines(1, lines - 1) + "L1000", "");
    const int expected = (lines + layout.rows - 1) / layout.rows;
    ASSERT_EQ(static_cast<int>(pages.size()), expected);
    EXPECT_EQ(pages.back().back(), "Page: " + std::to_string(expected));
    EXPECT_EQ(pages.back()[pages.back().size() - 2], "L1000");
}

// The print commands with the dialogs answered by the test: the print
// dialog keeps or changes the range it was given, the preview draws its
// pages at once.
struct ScriptedPrinting : SECEditPrinting {
    using SECEditPrinting::SECEditPrinting;
    bool RunPrintDialog(QPrinter& printer, bool offerSelection) override {
        offered = offerSelection;
        preselected = printer.printRange();
        if (choose)
            printer.setPrintRange(*choose);
        return true;
    }
    void RunPreview(QPrinter& printer) override { PrintJob(printer); }

    std::optional<QPrinter::PrintRange> choose;
    bool offered = false;
    QPrinter::PrintRange preselected = QPrinter::AllPages;
};

TEST_F(PrintTest, PrintDialogOffersAndPreselectsTheSelection) {
    SetTemplates("", "");
    SECEditBuffer& buffer = NewBuffer(NumberedLines(1, 8) + "L9");
    TestView* view = NewView(buffer);
    ScriptedPrinting printing(*view, [] { return SECEditPrintJob::Document{}; });
    QPrinter& target = printing.Printer();
    target.setOutputFormat(QPrinter::PdfFormat);
    target.setOutputFileName(QString::fromStdString(pdf));

    ASSERT_TRUE(printing.OnFilePrint());
    EXPECT_FALSE(printing.offered) << "no selection";
    EXPECT_EQ(ReadPdf(pdf), Pages{NumberedRows(1, 9)});

    view->GoTo(3, 1);
    for (int down = 0; down < 3; ++down)
        view->executeCommand(edit_cmd::SelectDown);
    view->executeCommand(edit_cmd::SelectHome);  // lines 3 to 5
    ASSERT_TRUE(printing.OnFilePrint());
    EXPECT_TRUE(printing.offered);
    EXPECT_EQ(printing.preselected, QPrinter::Selection);
    EXPECT_EQ(printing.printSelection, 1);
    EXPECT_EQ(ReadPdf(pdf), Pages{NumberedRows(3, 5)});

    printing.choose = QPrinter::AllPages;
    ASSERT_TRUE(printing.OnFilePrint());
    EXPECT_EQ(printing.printSelection, 0);
    EXPECT_EQ(ReadPdf(pdf), Pages{NumberedRows(1, 9)});

    printing.OnFilePrintPreview();
    EXPECT_EQ(ReadPdf(pdf), Pages{NumberedRows(3, 5)}) << "the preview shows the selection";
    ASSERT_TRUE(printing.PrintDirect(target));
    EXPECT_EQ(ReadPdf(pdf), Pages{NumberedRows(1, 9)}) << "printing without the dialog: all";
}

TEST(PrintStamps, FileTimeOrTimeOfPrinting) {
    struct Case {
        int headerTime, footerTime;
        const char* path;
        std::optional<std::time_t> fileTime;
        std::time_t header, footer;
    };
    const std::time_t file = 1000, now = 2000;
    const Case cases[] = {
        {0, 0, "/p/a.bas", file, file, file},
        {1, 0, "/p/a.bas", file, now, file},
        {0, 1, "/p/a.bas", file, file, now},
        {0, 0, "/p/untitled", file, now, now},          // no "." in the path
        {0, 0, "", std::nullopt, now, now},             // never saved
        {0, 0, "/p/gone.bas", std::nullopt, now, now},  // file time unknown
    };
    for (const Case& c : cases) {
        SECEditPageSetup setup;
        setup.headerTime = c.headerTime;
        setup.footerTime = c.footerTime;
        const SECEditPrintStamps stamps = SECEditChooseStamps(setup, c.path, c.fileTime, now);
        EXPECT_EQ(stamps.header, c.header) << c.path << " " << c.headerTime;
        EXPECT_EQ(stamps.footer, c.footer) << c.path << " " << c.footerTime;
    }
}

TEST_F(ViewTest, PageSetupDialogShowsTheProfileAndWritesItOnOk) {
    {
        OEPageSetupDlg dialog(profile);
        EXPECT_EQ(dialog.values(), SECEditPageSetup()) << "the defaults";
        dialog.setValues({"&f", "", 1, 1});
        dialog.reject();
    }
    EXPECT_EQ(profile.GetProfileString("PageSetup", "Header", "absent"), "absent");
    {
        OEPageSetupDlg dialog(profile);
        dialog.findChild<QLineEdit*>(QStringLiteral("104"))->setText(QStringLiteral("Top \u00e9"));
        dialog.findChild<QRadioButton*>(QStringLiteral("110"))->setChecked(true);
        dialog.accept();
    }
    EXPECT_EQ(profile.GetProfileString("PageSetup", "Header", ""), "Top \xE9");
    EXPECT_EQ(profile.GetProfileString("PageSetup", "Footer", ""), "Page: &p");
    EXPECT_EQ(profile.GetProfileInt("PageSetup", "HeaderTime", -1), 1);
    EXPECT_EQ(profile.GetProfileInt("PageSetup", "FooterTime", -1), 0);
    OEPageSetupDlg again(profile);
    EXPECT_EQ(again.loaded(), (SECEditPageSetup{"Top \xE9", "Page: &p", 1, 0}));
}

}  // namespace
}  // namespace view_test
