// startup_probe.cpp - starts the Torvik program in-process exactly as its
// main() does and reports, on one line, the milliseconds from main() to the
// first paint of the main frame, the peak resident memory (VmHWM) once the
// frame is up, and the milliseconds the start-up sequence itself took
// (main() to the end of initInstance); then ends. startup_bench.py runs it repeatedly.
//
// COM1 is pointed at a pseudo-terminal first, so the TTY window's connect
// succeeds instead of asking about a missing port.
#include "main_frame.h"
#include "torvik_app.h"

#include <pty.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Notes the first paint of the frame or of anything inside it.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(const QElapsedTimer& clock) : clock_(clock) {}
    qint64 elapsedMs = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (elapsedMs < 0 && event->type() == QEvent::Paint && insideFrame(watched)) {
            elapsedMs = clock_.elapsed();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

  private:
    static bool insideFrame(QObject* object) {
        for (; object; object = object->parent()) {
            if (qobject_cast<CMainFrame*>(object))
                return true;
        }
        return false;
    }
    const QElapsedTimer& clock_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
    int master = -1;
    int slave = -1;
    char device[128] = {};
    if (openpty(&master, &slave, device, nullptr, nullptr) == 0)
        setenv("SARN_COM1", device, 1);

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    FirstPaint firstPaint(clock);
    application.installEventFilter(&firstPaint);
    CTorvikApp torvik;
    if (!torvik.initInstance(QApplication::arguments()))
        return 1;
    const qint64 startedMs = clock.elapsed();
    if (firstPaint.elapsedMs < 0)
        QApplication::exec();
    std::printf("first-paint-ms %lld peak-rss-kb %ld start-up-ms %lld\n",
                static_cast<long long>(firstPaint.elapsedMs), peakResidentKb(),
                static_cast<long long>(startedMs));
    return 0;
}
