#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <array>
#include <memory>

// Qt as the tool starts it, for the PDF's fonts: on the offscreen platform always, whatever
// QT_QPA_PLATFORM says, since a batch tool draws on no screen and a platform chosen for the
// desktop (xcb without a display, a misspelt one) would only stop it. Qt is given none of the
// user's arguments, which the tool reads itself, so that none is taken for one of Qt's options.
//
// Qt's chatter while it starts (no XDG_RUNTIME_DIR under cron, sudo or CI) is dropped: a batch
// tool's stderr is its report to the user. Where Qt cannot start at all (the offscreen plugin is
// missing), the tool says so in a line of its own with Qt's explanation as the cause and exits
// with exitUnavailable, instead of Qt's abort.
//
// A run that writes no PDF draws nothing and needs no fonts: it gets Qt Core's application alone,
// which needs no platform and reads no font configuration, not even to tear it down at the end.
class ToolApplication {
public:
    ToolApplication(char* programPath, bool draws);

private:
    QByteArray platformOption_ { "-platform" };
    QByteArray platformName_ { "offscreen" };
    int argc_ = 3;
    std::array<char*, 4> argv_;
    std::unique_ptr<QCoreApplication> application_;
};
