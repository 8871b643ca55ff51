// Painting, checked on the pixels that carry meaning: the gutter's
// checkerboard and bookmark circle, keyword colours from leftColumn 10, the
// byte 187 of a shown tab, rows past the end, the inverted selection and
// which of two views shows it.
#include <QFontMetrics>
#include <QPainter>

#include "view_fixture.h"

namespace view_test {
namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

bool Reddish(QRgb p) {
    return qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60;
}
bool DarkNotRed(QRgb p) {
    return qGray(p) < 160 && !Reddish(p);
}

// A cell as the view's font draws one character on white.
QImage Glyph(const SECEditView& view, QChar ch) {
    QImage cell(view.charWidth(), view.lineHeight(), QImage::Format_RGB32);
    cell.fill(kWhite);
    QPainter painter(&cell);
    painter.setFont(view.editFont());
    painter.setPen(Qt::black);
    painter.drawText(QPoint(0, QFontMetrics(view.editFont()).ascent()), QString(ch));
    return cell;
}

TEST_F(ViewTest, GutterRowsPastTheEndAndBookmark) {
    SECEditBuffer& buffer = NewBuffer("one\r\ntwo\r\n");
    buffer.GetLine(2)->flags |= SECEditLineBookmark;
    TestView* view = NewView(buffer);
    const QImage image = Grab(*view);
    const QRgb gutter = view->GetGutterColor().rgb();
    ASSERT_NE(gutter, kWhite);
    // The checkerboard: background where x + y is even, on every row.
    for (int y : {0, 1, 2, 3 * view->lineHeight() + 5}) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, y), (x + y) % 2 ? gutter : kWhite) << x << "," << y;
    }
    // The bookmark's blue circle, centred in line 2's gutter cell; none on line 1.
    const int d = (view->textLeft() / 2) * 2 - 2;
    const QPoint centre(2 + (d - 2) / 2, view->lineHeight() + view->lineHeight() / 2);
    EXPECT_EQ(image.pixel(centre), qRgb(0, 0, 255));
    EXPECT_NE(image.pixel(centre - QPoint(0, view->lineHeight())), qRgb(0, 0, 255));
    // The lines end after row 2 (the last line is empty): empty rows.
    for (int row : {2, 3, 9})
        EXPECT_TRUE(AllPixels(image, QRect(view->textLeft(), row * view->lineHeight(),
                                           view->viewport()->width() - view->textLeft(),
                                           view->lineHeight()),
                              kWhite))
            << row;
}

TEST_F(ViewTest, KeywordIsColouredFromLeftColumnOn) {
    SECEditBuffer& buffer = NewBuffer("1234567 GOTO 10\r\n");
    TestView* view = NewView(buffer);
    view->horizontalScrollBar()->setSliderPosition(10);
    ASSERT_EQ(view->leftColumn(), 10);
    const QImage image = Grab(*view);
    for (int column : {10, 11}) {  // "TO" of GOTO, at the row's first cells
        EXPECT_GT(CountPixels(image, CellRect(*view, 0, column), Reddish), 0) << column;
        EXPECT_EQ(CountPixels(image, CellRect(*view, 0, column), DarkNotRed), 0) << column;
    }
    EXPECT_EQ(CellRect(*view, 0, 10).left(), view->textLeft());
    EXPECT_GT(CountPixels(image, CellRect(*view, 0, 13), DarkNotRed), 0);  // "1" in text colour
    EXPECT_EQ(CountPixels(image, CellRect(*view, 0, 13), Reddish), 0);
}

TEST_F(ViewTest, ShownTabShowsByte187InItsFirstCell) {
    profile.WriteProfileInt(kSection, "Show tabs", 1);
    SECEditBuffer& buffer = NewBuffer("\tX\r\n");
    TestView* view = NewView(buffer);
    view->GoTo(1, 5);  // the caret bar out of the cells looked at
    QImage image = Grab(*view);
    EXPECT_EQ(image.copy(CellRect(*view, 0, 0)), Glyph(*view, QChar(0xBB)));
    for (int column : {1, 2, 3})
        EXPECT_TRUE(AllPixels(image, CellRect(*view, 0, column), kWhite)) << column;
    EXPECT_EQ(image.copy(CellRect(*view, 0, 4)), Glyph(*view, 'X'));

    buffer.showTabs = 0;
    image = Grab(*view);
    EXPECT_TRUE(AllPixels(image, CellRect(*view, 0, 0), kWhite));
}

TEST_F(ViewTest, SelectionIsInvertedOnlyInTheFocusView) {
    SECEditBuffer& buffer = NewBuffer("a    b\r\nxy\r\n");
    TestView* first = NewView(buffer);
    TestView* second = NewView(buffer);
    second->move(0, 400);
    MakePeers({first, second});
    first->setFocus();
    ASSERT_EQ(buffer.focusView, static_cast<void*>(first));
    for (TestView* view : {first, second}) {
        view->GoTo(1, 1);
        for (int i = 0; i < 4; ++i)
            view->executeCommand(edit_cmd::SelectRight);
        ASSERT_TRUE(view->hasSelection());
    }
    auto inverted = [](TestView* view) {
        const QImage image = Grab(*view);
        const bool selected = AllPixels(image, CellRect(*view, 0, 2), kBlack) &&
                              AllPixels(image, CellRect(*view, 0, 4), kBlack);
        const bool rest = AllPixels(image, CellRect(*view, 0, 6), kWhite) &&
                          AllPixels(image, CellRect(*view, 1, 3), kWhite);
        EXPECT_TRUE(rest);
        return selected;
    };
    EXPECT_TRUE(inverted(first));
    EXPECT_FALSE(inverted(second));
    second->setFocus();
    EXPECT_FALSE(inverted(first));
    EXPECT_TRUE(inverted(second));
}

}  // namespace
}  // namespace view_test
