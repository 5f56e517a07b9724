/*
 * Carries SIGTERM and SIGHUP from a signal handler into the Qt event loop through a pipe. The
 * handler writes one byte, the notifier on the read end wakes readRequest(), and that emits
 * received(). The constructor sets up the pipe and notifier before the handlers, and the
 * destructor restores the old handlers before it closes the pipe, so the handler finds an open
 * pipe.
 */
#include "terminationsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

const int requests[] = { SIGTERM, SIGHUP };

// The pipe from the handler to the event loop: a handler may only write.
int requestPipe[2] = { -1, -1 };
struct sigaction previousActions[std::size(requests)];

void onRequest(int)
{
    // The handler may interrupt code that is about to read errno, so write() must not change it.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request.
    const ssize_t written = ::write(requestPipe[1], &byte, 1);
    Q_UNUSED(written)
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(requestPipe[0] < 0);
    // Non-blocking at both ends: a full pipe cannot stall the handler, and the reading loop ends
    // once the pipe is empty.
    if (::pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        requestPipe[0] = requestPipe[1] = -1;
        qWarning("No pipe for the signals that end the run: they end it at once.");
        return;
    }
    m_notifier = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readRequest);
    struct sigaction action = {};
    action.sa_handler = onRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(requests); ++i)
        sigaction(requests[i], &action, &previousActions[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    for (size_t i = 0; i < std::size(requests); ++i)
        sigaction(requests[i], &previousActions[i], nullptr);
    delete m_notifier;
    ::close(requestPipe[0]);
    ::close(requestPipe[1]);
    requestPipe[0] = requestPipe[1] = -1;
}

void TerminationSignals::readRequest()
{
    char bytes[16];
    // Requests that piled up are drained together and give one received().
    while (::read(requestPipe[0], bytes, sizeof bytes) > 0) { }
    emit received();
}
