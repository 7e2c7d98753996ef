/*
 * Downloads a web address over HTTP into a file and joins address parts. The public call wraps a
 * private one that streams the reply into a QSaveFile while a local event loop runs, and it logs
 * any failure in one place. Size, deadline and write failures all meet in one flag, which is
 * checked with the reply's error and status before the file is committed.
 */
#include "persist/DownloadFile.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include "persist/Logs.h"

namespace aerotrace {
namespace {

// Enough for a server that moved its files; a longer chain is a loop.
constexpr int kMaxRedirects = 5;

bool fetchableUrl(const QUrl& url) {
    // QUrl stores the scheme in lower case, so an address typed with capitals passes too.
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

bool successStatus(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200 && status.toInt() < 300;
}

}  // namespace

WebDownloads::WebDownloads(Logs& logs) : logs_(logs) {}

// Defined here, where QNetworkAccessManager is a complete type, as the unique_ptr needs to delete
// it.
WebDownloads::~WebDownloads() = default;

bool WebDownloads::DownloadFile(const std::string& address, const std::string& file,
                                const DownloadLimits& limits) {
    const bool ok = fetch(address, file, limits);
    if (!ok) logs_.Elog("DownloadFile " + address + " -> " + file);
    return ok;
}

bool WebDownloads::fetch(const std::string& address, const std::string& file,
                         const DownloadLimits& limits) {
    lastStatus_ = 0;
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!fetchableUrl(url)) return false;
    QSaveFile out(QString::fromStdString(file));
    if (!out.open(QIODevice::WriteOnly)) return false;

    if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(int(limits.idleTimeout.count()));
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        manager_->get(request), [](QNetworkReply* r) {
            r->disconnect();  // the handlers below refer to this call's locals
            r->deleteLater();
        });

    bool refused = false;  // too large, the disk would not take it, or no end in time
    std::int64_t received = 0;
    const auto refuse = [&] {
        // Set before the abort, which can emit signals at once: a handler entered from there then
        // finds the flag and does nothing.
        refused = true;
        reply->abort();
    };
    const auto take = [&] {
        if (refused || !reply->isOpen()) return;
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        // The total is tested before the write, so with a limit of 100, chunks of 60 and 50 stop
        // at 110 and the second is not written.
        if (received > limits.maxBytes || out.write(chunk) != chunk.size()) refuse();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&] {
        bool known = false;
        const qlonglong announced =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // Refuses early when the length is announced; a reply without one is bounded by the
        // running count alone.
        if (known && announced > limits.maxBytes) refuse();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, take);

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, refuse);
    deadline.start(limits.totalTimeout);
    // A reply that has already finished would never quit the loop, so it is not entered.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    // This may still refuse the download, so it has to come before the check of the flag.
    take();  // what arrived with the end of the reply
    // Recorded for failures as well: a 404 returns false but leaves 404 here.
    if (const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        status.isValid())
        lastStatus_ = status.toInt();

    if (refused || reply->error() != QNetworkReply::NoError || !successStatus(*reply)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

// All slashes at the joint are trimmed before one is added: "maps//" and "/a/b" give "maps/a/b".
// An empty path leaves the base with a single trailing slash.
std::string webAddress(std::string_view base, std::string_view path) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string address(base);
    address += '/';
    address += path;
    return address;
}

}  // namespace aerotrace
