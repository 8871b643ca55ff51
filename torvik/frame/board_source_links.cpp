// board_source_links.cpp - verifying the board's program and jumping from
// the board's messages to the source lines.
#include "board_source_links.h"

#include "basic_source.h"
#include "board_program.h"
#include "control_bar.h"
#include "frame_status_bar.h"
#include "line_reference.h"
#include "program_differences_pane.h"
#include "program_settings.h"
#include "resource_ids.h"
#include "tty_docking_bar.h"
#include "user_prompts.h"

#include <QMainWindow>

namespace {

// Window title of the warning that reportListingFailure shows.
const char kVerifyCaption[] = "Verify board program";

// "1 line", "12 lines".
QString lineCount(std::size_t count) {
    return count == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(count);
}

// Views the bytes without copying them, so the view is only good while the QByteArray lives; in
// verify, text outlives the call that reads it.
std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

}  // namespace

BoardSourceLinks::BoardSourceLinks(QMainWindow& frame, TtyDockingBar& tty, FrameStatusBar& status,
                                   ActiveSource active)
    : QObject(&frame), frame_(frame), tty_(tty), status_(status), active_(std::move(active)) {}

// The listing's waits keep the program responsive: the document may be
// closed meanwhile, and is then not compared.
void BoardSourceLinks::verify(BasicSource& document) {
    // Taken before the listing, which may wait; if the document is destroyed meanwhile the pointer
    // turns null. A document that is not a QObject gives a null pointer here, so verify then stops
    // after the listing.
    const QPointer<QObject> alive = dynamic_cast<QObject*>(&document);
    std::string answer;
    // answer is filled by the listing; any result other than Listed is handed to
    // reportListingFailure and nothing is compared.
    const board_listing::Result result = tty_.listBoardProgram(answer);
    if (result != board_listing::Result::Listed) {
        reportListingFailure(result);
        return;
    }
    if (!alive)
        return;
    const QByteArray text = document.sourceText();
    // The editor's text is turned into the program as the board would hold it after a download,
    // then compared line by line with the listed answer.
    const board_program::Program source = board_program::downloadedProgram(viewOf(text));
    const auto differences =
        board_program::differences(source, board_program::listedProgram(answer));
    // Set only after a finished comparison, whether it matched or not, so rows activated in the
    // pane lead to this document.
    verified_ = alive;
    if (differences.empty()) {
        status_.showMessage(QStringLiteral("Board program matches %1 (%2)")
                                .arg(document.title(), lineCount(source.size())));
        // A match hides a pane left from an earlier verify, so old differences stay out of sight.
        if (pane_)
            pane_->hide();
        return;
    }
    showDifferencesPane();
    pane_->showDifferences(document.title(), differences);
    status_.showMessage(QStringLiteral("Board program differs from %1 in %2")
                            .arg(document.title(), lineCount(differences.size())));
}

void BoardSourceLinks::reportListingFailure(board_listing::Result result) {
    QString text;
    // Only NoAnswer and Unfinished get a prompt; the timeout is shown in whole seconds by integer
    // division, e.g. 2500 ms reads as 2.
    if (result == board_listing::Result::NoAnswer)
        text = QStringLiteral(
                   "The board did not answer LIST within %1 seconds.\n\n"
                   "Is it connected, and waiting at its prompt?")
                   .arg(board_listing::kQuietTimeoutMs / 1000);
    else if (result == board_listing::Result::Unfinished)
        text = QStringLiteral(
            "The board's answer to LIST did not end with its prompt.\n\n"
            "Is a program running on it? Ctrl+C in the TTY window stops it.");
    else
        return;  // busy: the bar has beeped
    UserPrompts::current().beep(UserPrompts::Beep::Exclamation);
    UserPrompts::current().ask(&frame_, {text, QString::fromLatin1(kVerifyCaption), QMessageBox::Ok,
                                         QMessageBox::Warning});
}

// Created at the first differences, beside the TTY window.
void BoardSourceLinks::showDifferencesPane() {
    // Built once, at the first differences; later calls only show and raise it. It is added to the
    // bottom area before splitDockWidget places it to the right of the TTY bar, and it takes the
    // first free bar id from kFirstControlBarId on.
    if (!pane_) {
        pane_ = new ProgramDifferencesPane(&frame_);
        control_bar::setBarId(pane_, control_bar::findFreeId(frame_, res::kFirstControlBarId));
        pane_->setAllowedAreas(Qt::AllDockWidgetAreas);
        frame_.addDockWidget(Qt::BottomDockWidgetArea, pane_);
        frame_.splitDockWidget(&tty_, pane_, Qt::Horizontal);
        connect(pane_, &ProgramDifferencesPane::lineActivated, this, [this](long number) {
            // A closed document leaves verified_ null, so goToLine gets nullptr and reports that
            // no document is open.
            goToLine(dynamic_cast<BasicSource*>(verified_.data()), number);
        });
    }
    pane_->show();
    pane_->raise();
}

void BoardSourceLinks::jumpFromBoardLine(const QString& line) {
    // No line number found in the clicked text means nothing happens.
    const auto number = lineReferenceIn(line, settings::kLineReferencePattern.read());
    if (!number)
        return;
    const QString downloaded = tty_.lastDownloadPath();
    // With a download on record and an opener set, a failed open returns without falling back to
    // the active document.
    if (!downloaded.isEmpty() && open_) {
        if (BasicSource* document = open_(downloaded))
            goToLine(document, *number);
        return;  // the opener has said why it could not
    }
    goToLine(active_(), *number);
}

void BoardSourceLinks::goToLine(BasicSource* document, long number) {
    if (document && document->goToBasicLine(number))
        return;
    UserPrompts::current().beep(UserPrompts::Beep::Exclamation);
    status_.showMessage(
        document ? QStringLiteral("Line %1 is not in %2").arg(number).arg(document->title())
                 : QStringLiteral("Line %1: no document is open").arg(number));
}
