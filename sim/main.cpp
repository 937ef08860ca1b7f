/*
 * Builds one simulated device from the command line, connects it to a pseudo-terminal or a TCP
 * port, and runs it in the Qt event loop until asked to quit. The order of set-up matters: saved
 * memory is loaded before the command line's settings are applied, and tracing is in place before
 * a client can connect. Optional peripherals and a command pipe are added last. A bad command line
 * ends with status 2, a failed set-up step with 1.
 */
#include "sim/ControlPipe.h"
#include "sim/DeviceMemoryFile.h"
#include "sim/PeripheralServers.h"
#include "sim/PrinterSim.h"
#include "sim/PtyServer.h"
#include "sim/SignalPipe.h"
#include "sim/SimCommandLine.h"
#include "sim/SimulatorFactory.h"
#include "sim/TcpServer.h"
#include "sim/TraceWriter.h"

#include "core/RealScheduler.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

using namespace kasomir;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString error, usage;
    const std::optional<SimConfig> config = parseSimCommandLine(app.arguments(), &error, &usage);
    if (!config) {
        std::fprintf(stderr, "kasomir-sim: %s\n\n%s", qPrintable(error), qPrintable(usage));
        return 2;
    }

    // Declared before the simulator, which keeps a reference to it; locals are destroyed in
    // reverse order, so the scheduler goes last.
    RealScheduler scheduler;
    std::unique_ptr<Simulator> sim = makeSimulator(config->model, scheduler, config->options, config->textFirmware);
    std::optional<DeviceMemoryFile> memory;
    if (!config->memoryPath.isEmpty()) {
        memory.emplace(config->memoryPath);
        if (const QString failed = memory->load(*sim); !failed.isEmpty()) {
            std::fprintf(stderr, "kasomir-sim: %s\n", qPrintable(failed));
            return 1;
        }
    }
    // Applied after the load, so the command line has the final say on the paper state whatever
    // the memory file holds.
    sim->faults() = config->faults;
    sim->state().paperOut = config->paperOut;
    // The busy and free-text settings take effect only on a PrinterSim; for other devices they are
    // passed over.
    if (auto* printer = dynamic_cast<PrinterSim*>(sim.get())) {
        printer->setBusy(std::uint8_t(config->busyState), config->busyAnswers);
        if (config->freeTextOpen)
            printer->setPrinterState(PrinterSim::FreeTextToEnd);
    }

    // Lives at function level because the trace writer keeps a reference to it for the whole run.
    QFile traceFile(config->tracePath);
    std::unique_ptr<TraceWriter> trace;
    if (!config->tracePath.isEmpty()) {
        // Append keeps the traces of earlier runs in the same file.
        if (!traceFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            std::fprintf(stderr, "kasomir-sim: cannot write %s\n", qPrintable(config->tracePath));
            return 1;
        }
        trace = std::make_unique<TraceWriter>(scheduler, traceFile);
    }
    // The memory is saved a moment after an answer (at most ten times a second, however fast
    // the answers come) and when the device stops.
    QTimer memorySave;
    memorySave.setSingleShot(true);
    memorySave.setInterval(100);
    // Dereferences memory, so it may be called only when a memory file was given; the timer start
    // and the final save both check this. A failed save is reported and the device goes on
    // running.
    const auto saveMemory = [&] {
        if (const QString failed = memory->save(*sim); !failed.isEmpty())
            std::fprintf(stderr, "kasomir-sim: %s\n", qPrintable(failed));
    };
    QObject::connect(&memorySave, &QTimer::timeout, saveMemory);
    if (trace || memory) {
        // Empty when only the memory file is in use, hence the test before the call. The handler
        // takes its own copy, as this variable ends with the block while the handler stays in the
        // simulator.
        const Simulator::Trace traced = trace ? trace->sink() : Simulator::Trace();
        sim->setTrace([&, traced](TraceDirection direction, const QByteArray& frame, const QString& name) {
            if (traced)
                traced(direction, frame, name);
            // A running timer is not restarted, otherwise a steady flow of answers would keep
            // putting the save off. Answers at 0, 40 and 90 ms share one save at 100 ms; an answer
            // at 120 ms leads to the next at 220 ms.
            if (memory && direction == TraceDirection::Out && !memorySave.isActive())
                memorySave.start();
        });
    }

    std::unique_ptr<PtyServer> pty;
    std::unique_ptr<TcpServer> tcp;
    // A pseudo-terminal path takes precedence; TCP is used only without one.
    if (!config->ptyPath.isEmpty()) {
        pty = std::make_unique<PtyServer>(*sim);
        if (!pty->open(config->ptyPath, &error)) {
            std::fprintf(stderr, "kasomir-sim: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("model %d on %s (%s)\n", config->model, qPrintable(config->ptyPath), qPrintable(pty->slaveName()));
    } else {
        tcp = std::make_unique<TcpServer>(*sim);
        if (!tcp->listen(config->tcpPort, &error)) {
            std::fprintf(stderr, "kasomir-sim: %s\n", qPrintable(error));
            return 1;
        }
        // Prints the port really bound, which differs from the configured one when that is 0.
        std::printf("model %d on 127.0.0.1:%d\n", config->model, tcp->port());
    }

    TerminalOptions terminalOptions;
    terminalOptions.resultCode = config->cardResult;
    PeripheralServers peripherals(scheduler, terminalOptions);
    if (!config->terminalPath.isEmpty()) {
        if (!peripherals.serveTerminal(config->terminalPath, &error)) {
            std::fprintf(stderr, "kasomir-sim: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("card terminal on %s (%s)\n", qPrintable(config->terminalPath), qPrintable(peripherals.terminalName()));
    }
    if (!config->scannerPath.isEmpty()) {
        if (!peripherals.serveScanner(config->scannerPath, &error)) {
            std::fprintf(stderr, "kasomir-sim: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("scanner on %s (%s)\n", qPrintable(config->scannerPath), qPrintable(peripherals.scannerName()));
    }
    ControlPipe control([&peripherals, &sim](const QString& line) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // This command concerns the device itself, so it is handled here; every other line goes to
        // the peripherals. A missing style reads as an empty word and is refused, as is an extra
        // word after a valid style.
        if (words.value(0) == QLatin1String("reply-sequence")) {
            const std::optional<ReplySequence> style = replySequenceNamed(words.value(1));
            if (style && words.size() == 2)
                sim->setReplySequence(*style);
            else
                std::fprintf(stderr, "kasomir-sim: reply-sequence takes echo, zero or own\n");
            return;
        }
        const QString refused = peripherals.command(line);
        if (!refused.isEmpty())
            std::fprintf(stderr, "kasomir-sim: %s\n", qPrintable(refused));
    });
    if (!config->controlPath.isEmpty()) {
        if (!control.open(config->controlPath, &error)) {
            std::fprintf(stderr, "kasomir-sim: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("commands from %s\n", qPrintable(config->controlPath));
    }
    // Output to a pipe or file is buffered in full, so without this a program waiting for the
    // lines above might not see them while the simulator runs.
    std::fflush(stdout);

    // Quitting through the event loop lets exec() return, so the final save below still happens.
    // The second callback toggles the paper state.
    SignalPipe signalPipe([] { QCoreApplication::quit(); },
                       [&] { sim->state().paperOut = !sim->state().paperOut; });
    const int status = app.exec();
    // A save still waiting on the timer is lost when the loop ends, so the memory is written once
    // more here.
    if (memory)
        saveMemory();
    return status;
}
