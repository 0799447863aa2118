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

QByteArray PelmSingleInstance::encode(const std::vector<std::string>& requests) {
    QByteArray message;
    for (const auto& request : requests) {
        QByteArray line = QByteArray::fromStdString(request);
        line.replace('\n', ' ');
        line.replace('\r', ' ');
        if (!line.isEmpty()) {
            message += line + '\n';
        }
    }
    return message + '\n';
}

PelmSingleInstance::Delivery PelmSingleInstance::deliver(const QByteArray& message,
                                                         std::chrono::milliseconds limit) const {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath().string()));
    // A local socket connects at once or not at all (no file, or nobody listening on it).
    if (!socket.waitForConnected(static_cast<int>(limit.count()))) {
        return Delivery::nobodyListening;
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(static_cast<int>(limit.count()))) {
        return Delivery::refused;
    }
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(static_cast<int>(limit.count()))) {
        reply += socket.readAll();
    }
    return reply == acknowledgement ? Delivery::delivered : Delivery::refused;
}

PelmSingleInstance::Role PelmSingleInstance::start(const std::vector<std::string>& requests,
                                                   std::chrono::milliseconds limit) {
    const Role role = claim(requests, limit);
    if (role == Role::primary && !startListening()) {
        return Role::failed;
    }
    return role;
}

PelmSingleInstance::Role PelmSingleInstance::claim(const std::vector<std::string>& requests,
                                                   std::chrono::milliseconds limit) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const QByteArray message = encode(requests);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Nobody listening while the lock is held: the running instance is still starting (its
    // lock comes before its socket) or already ending (its socket closes before its lock).
    // Either way the next round tells.
    while (true) {
        if (tryLock()) {
            return Role::primary;
        }
        // The running instance drops a longer line and the connection with it; this start is
        // told why instead of taking that for an instance that does not answer.
        for (const auto& request : requests) {
            if (request.size() + 1 > maxLineBytes) {
                return Role::requestTooLong;
            }
        }
        switch (deliver(message, limit)) {
            case Delivery::delivered:
                return Role::forwarded;
            case Delivery::refused:
                return Role::failed;
            case Delivery::nobodyListening:
                break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return Role::failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool PelmSingleInstance::startListening() {
    return server_ != nullptr || listen();
}

void PelmSingleInstance::stopListening() {
    if (server_ != nullptr) {
        server_->close();
    }
}

bool PelmSingleInstance::takeOverWithin(std::chrono::milliseconds limit) {
    return waitForLock(limit) && startListening();
}

bool PelmSingleInstance::waitForLock(std::chrono::milliseconds limit) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!tryLock()) {
        if (lockDescriptor_ < 0 || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace pelm
