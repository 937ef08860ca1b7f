/*
 * Carries a signal out of its handler as one byte over a socket pair: onSignal writes to one end,
 * and the notifier on the other calls dispatch, which picks the callback.
 */
#include "sim/SignalPipe.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kasomir {

namespace {

int pipeFds[2] = {-1, -1};

// Does no more than write, because a handler may call only async-signal-safe functions.
void onSignal(int signal)
{
    const char code = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[0], &code, 1);
}

} // namespace

SignalPipe::SignalPipe(std::function<void()> onStop, std::function<void()> onToggle)
    : onStop_(std::move(onStop)), onToggle_(std::move(onToggle))
{
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeFds);
    notifier_ = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalPipe::dispatch);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGUSR1})
        ::sigaction(s, &action, nullptr);
}

SignalPipe::~SignalPipe()
{
    // The default actions return before the descriptors close, so the handler cannot write to a
    // closed one.
    for (int s : {SIGTERM, SIGINT, SIGUSR1})
        ::signal(s, SIG_DFL);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

void SignalPipe::dispatch()
{
    char code = 0;
    if (::read(pipeFds[1], &code, 1) != 1)
        return;
    if (code == SIGUSR1)
        onToggle_();
    else
        onStop_();
}

} // namespace kasomir
