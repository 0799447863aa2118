#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace pelm {

// One running instance of an application per user. The instance that holds the lock file
// "<name>.lock" is the running one and listens on the socket "<name>.socket" beside it; a later
// start hands its requests (one line each) over that socket and exits. Both live in the user's
// runtime folder ($XDG_RUNTIME_DIR), and the socket only accepts our own user, so another local
// account can neither send requests nor pose as the running instance.
class PelmSingleInstance : public QObject {
    Q_OBJECT

  public:
    enum class Role {
        // This process holds the lock and listens.
        primary,
        // Another instance holds it and has received the requests.
        forwarded,
        // Neither: no lock could be taken and no running instance answered.
        failed,
        // Another instance runs, but a request is longer than it takes (maxLineBytes with its
        // line feed); nothing was handed over.
        requestTooLong,
    };

    // The longest request line taken, its line feed included; anything longer closes the
    // connection.
    static constexpr std::size_t maxLineBytes = 16 * 1024;

    explicit PelmSingleInstance(std::string name, std::filesystem::path folder = defaultFolder(),
                                QObject* parent = nullptr);
    ~PelmSingleInstance() override;
    PelmSingleInstance(const PelmSingleInstance&) = delete;
    PelmSingleInstance& operator=(const PelmSingleInstance&) = delete;

    // $XDG_RUNTIME_DIR, else Qt's private runtime folder.
    static std::filesystem::path defaultFolder();

    // Becomes the running instance, or hands `requests` to the one that runs and waits until it
    // has taken them (at most `limit`). While the lock is held and nobody listens, the running
    // instance is starting or ending: this start tries again until one of the two happens.
    Role start(const std::vector<std::string>& requests, std::chrono::milliseconds limit);
    // The first half of start(), which needs neither an application object nor a display: takes
    // the lock (primary, not listening yet) or hands the requests over as start() does. A primary
    // calls startListening() once its application object exists.
    Role claim(const std::vector<std::string>& requests, std::chrono::milliseconds limit);
    // Listens for later starts; false when the socket cannot be made.
    bool startListening();
    // For a relaunch: waits (at most `limit`) until the running instance lets go of the lock,
    // then becomes the running instance. False when it still holds it then.
    bool takeOverWithin(std::chrono::milliseconds limit);
    // The first half of takeOverWithin(): the lock alone, without listening.
    bool waitForLock(std::chrono::milliseconds limit);
    // Takes no more requests (the application is ending); the lock stays until the process ends.
    void stopListening();

    std::filesystem::path lockPath() const;
    std::filesystem::path socketPath() const;

  signals:
    // One request from a later start, in the order sent.
    void requestReceived(const QString& request);

  private:
    bool tryLock();
    bool listen();
    enum class Delivery { delivered, refused, nobodyListening };
    // One line per request and an empty line that ends them.
    static QByteArray encode(const std::vector<std::string>& requests);
    Delivery deliver(const QByteArray& message, std::chrono::milliseconds limit) const;
    void serve(QLocalSocket* socket);

    std::string name_;
    std::filesystem::path folder_;
    int lockDescriptor_ = -1;
    QLocalServer* server_ = nullptr;
};

}  // namespace pelm
