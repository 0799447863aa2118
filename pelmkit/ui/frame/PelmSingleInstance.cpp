#include "pelmkit/ui/frame/PelmSingleInstance.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <utility>

namespace pelm {

namespace {

constexpr char acknowledgement[] = "ok\n";

}  // namespace

PelmSingleInstance::PelmSingleInstance(std::string name, std::filesystem::path folder,
                                       QObject* parent)
    : QObject(parent), name_(std::move(name)), folder_(std::move(folder)) {}

PelmSingleInstance::~PelmSingleInstance() {
    if (server_ != nullptr) {
        server_->close();
    }
    if (lockDescriptor_ >= 0) {
        ::close(lockDescriptor_);
    }
}

std::filesystem::path PelmSingleInstance::defaultFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        return runtime;
    }
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
}

std::filesystem::path PelmSingleInstance::lockPath() const {
    return folder_ / (name_ + ".lock");
}

std::filesystem::path PelmSingleInstance::socketPath() const {
    return folder_ / (name_ + ".socket");
}

bool PelmSingleInstance::tryLock() {
    if (lockDescriptor_ < 0) {
        lockDescriptor_ =
            ::open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockDescriptor_ < 0) {
            return false;
        }
    }
    // The lock ends with the process however it ends, so a crash leaves nothing that blocks.
    return ::flock(lockDescriptor_, LOCK_EX | LOCK_NB) == 0;
}

bool PelmSingleInstance::listen() {
    const QString path = QString::fromStdString(socketPath().string());
    // We hold the lock: a socket file left there belongs to an instance that has ended.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            serve(socket);
        }
    });
    return true;
}

void PelmSingleInstance::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine(maxLineBytes + 1);
            if (!line.endsWith('\n')) {
                socket->abort();
                return;
            }
            const QString request = QString::fromUtf8(line.chopped(1));
            // An empty line ends the requests of one start.
            if (request.isEmpty()) {
                socket->write(acknowledgement);
                socket->flush();
                continue;
            }
            emit requestReceived(request);
        }
        if (socket->bytesAvailable() > static_cast<qint64>(maxLineBytes)) {
            socket->abort();
        }
    });
}

bool PelmSingleInstance::forward(const std::vector<std::string>& requests,
                                 std::chrono::milliseconds limit) {
    QByteArray message;
    for (const auto& request : requests) {
        QByteArray line = QByteArray::fromStdString(request);
        line.replace('\n', ' ');
        line.replace('\r', ' ');
        if (!line.isEmpty()) {
            message += line + '\n';
        }
    }
    message += '\n';
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The running instance may still be starting: its lock is there before its socket.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(socketPath().string()));
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (socket.waitForConnected(static_cast<int>(std::max<long>(remaining.count(), 1)))) {
            socket.write(message);
            if (!socket.waitForBytesWritten(static_cast<int>(limit.count()))) {
                return false;
            }
            QByteArray reply;
            while (!reply.contains('\n') &&
                   socket.waitForReadyRead(static_cast<int>(limit.count()))) {
                reply += socket.readAll();
            }
            return reply == acknowledgement;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PelmSingleInstance::Role PelmSingleInstance::start(const std::vector<std::string>& requests,
                                                   std::chrono::milliseconds limit) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (tryLock()) {
        return listen() ? Role::primary : Role::failed;
    }
    return forward(requests, limit) ? Role::forwarded : Role::failed;
}

bool PelmSingleInstance::takeOverWithin(std::chrono::milliseconds limit) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!tryLock()) {
        if (lockDescriptor_ < 0 || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return listen();
}

}  // namespace pelm
