// view_fixture.h - helpers of the editor view's tests: a view over a given
// buffer that records its messages and tells its peers about changes, a
// window holding views of a chosen size in cells, buffers configured like a
// BASIC document over a private keyword file, and pixel helpers for the
// cells of a grabbed viewport.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "buffer_fixture.h"
#include "edit_view.h"
#include "edit_view_commands.h"

namespace view_test {

class TestView : public SECEditView {
  public:
    TestView(SECEditBuffer* buffer, QWidget* parent) : SECEditView(parent), buffer_(buffer) {}

    SECEditBuffer* GetEditBuffer() override { return buffer_; }
    // Tells every peer (the other views of the same document) at once.
    void NotifyViews(int hint, int lineNumber) override {
        for (TestView* peer : peers) {
            if (peer != this)
                peer->OnUpdate(this, hint, lineNumber);
        }
    }
    void ShowMessage(int id) override { messages.push_back(id); }
    void ReportError(int id, const std::string& argument) override {
        messages.push_back(id);
        arguments.push_back(argument);
    }
    Qt::DropAction ExecDrag(QMimeData* data) override {
        const Qt::DropAction action = onDrag ? onDrag(data) : Qt::IgnoreAction;
        delete data;
        return action;
    }
    using SECEditView::GetGutterColor;

    std::vector<TestView*> peers;
    std::vector<int> messages;
    std::vector<std::string> arguments;  // of the messages shown by ReportError
    std::function<Qt::DropAction(QMimeData*)> onDrag;

  private:
    SECEditBuffer* buffer_;
};

struct ViewTest : ::testing::Test {
    SECEditMemoryProfile profile;
    TempDir folder;
    std::vector<std::unique_ptr<SECEditBuffer>> buffers;
    std::unique_ptr<QWidget> window;

    static constexpr const char* kSection = "Editor\\Default Files";

    ViewTest() {
        profile.WriteProfileInt(kSection, "Tab size", 4);
        profile.WriteProfileInt(kSection, "Chroma", 1);
        profile.WriteProfileString(kSection, "Keywords",
                                   folder.Write("bas.kwd",
                                                "[Keywords]\nGOTO=1\nPRINT=1\n"
                                                "[Colors]\n1=255,0,0\n"));
        window = std::make_unique<QWidget>();
        window->resize(1600, 1000);
    }

    // A buffer holding text (line ends of the text's type).
    SECEditBuffer& NewBuffer(std::string_view text) {
        buffers.push_back(std::make_unique<SECEditBuffer>(&profile));
        SECEditBuffer& buffer = *buffers.back();
        buffer.profileSection = kSection;
        buffer.LoadSettings();
        SetText(buffer, text);
        return buffer;
    }

    // A view whose viewport shows exactly columns x rows whole cells (plus
    // a third of a row), shown in the window.
    TestView* NewView(SECEditBuffer& buffer, int columns = 40, int rows = 10) {
        auto* view = new TestView(&buffer, window.get());
        view->OnInitialUpdate();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QSize chrome = view->size() - view->viewport()->size();
        view->resize(view->textLeft() + columns * view->charWidth() + chrome.width(),
                     rows * view->lineHeight() + view->lineHeight() / 3 + chrome.height());
        view->show();
        QApplication::setActiveWindow(window.get());
        return view;
    }

    // Views of one document: each tells the others.
    static void MakePeers(std::vector<TestView*> views) {
        for (TestView* view : views)
            view->peers = views;
    }
};

inline QImage Grab(SECEditView& view) {
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of a cell (row counted from the top row, display column).
inline QRect CellRect(const SECEditView& view, int row, int column) {
    return QRect(view.textLeft() + (column - view.leftColumn()) * view.charWidth(),
                 row * view.lineHeight(), view.charWidth(), view.lineHeight());
}

inline int CountPixels(const QImage& image, const QRect& rect,
                       const std::function<bool(QRgb)>& test) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

inline bool AllPixels(const QImage& image, const QRect& rect, QRgb color) {
    return CountPixels(image, rect, [color](QRgb p) { return p != color; }) == 0;
}

// Sends a mouse event to the view's viewport at a cell's left edge (middle
// of its row).
inline void Mouse(SECEditView& view, QEvent::Type type, int row, int column,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  Qt::MouseButtons buttons = Qt::LeftButton) {
    const QRect cell = CellRect(view, row, column);
    const QPointF point(cell.left(), cell.center().y());
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons, modifiers);
    QApplication::sendEvent(view.viewport(), &event);
}

}  // namespace view_test
