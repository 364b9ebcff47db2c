/*
 * Writes a throwaway self-signed certificate to disk and runs an HTTPS server with it on a
 * background thread. One handler serves GET and POST: it records the request, looks up the
 * scripted reply for its path, then answers, waits or streams. The test's thread and the handlers
 * share the script, the request list and the release flag under one mutex, while the counters are
 * atomic.
 */
#include "support/TlsTestServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

TestCertificate TestCertificate::make(const std::string& folder, const std::string& name, const std::string& altNames) {
    TestCertificate out{folder + "/" + name + ".crt", folder + "/" + name + ".key"};
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // Version numbers count from zero, so 2 means X.509 v3, which the extensions below need.
    X509_set_version(cert, 2);
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(cert, subject);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is passed as both issuer and subject because it signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, altNames},
                                     std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers the names, key, dates and extensions, so it comes after all of them.
    X509_sign(cert, key, EVP_sha256());
    FILE* f = std::fopen(out.certFile.c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    f = std::fopen(out.keyFile.c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

TlsTestServer::TlsTestServer(const TestCertificate& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.certFile.c_str(), certificate.keyFile.c_str())) {
    if (!server_->is_valid()) throw std::runtime_error("the test server's certificate was not accepted");
    const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest r{req.method, req.path, {}, req.get_header_value("Content-Type"), req.body};
        for (const auto& [k, v] : req.params) r.query.emplace(k, v);
        {
            // Recorded before the reply is chosen, so a test can see a request that is still held.
            // The lock ends with this block because replyFor takes the same non-recursive mutex.
            std::lock_guard lock(mutex_);
            requests_.push_back(r);
        }
        const ScriptedReply reply = replyFor(req.path);
        switch (reply.kind) {
            case ScriptedReply::Kind::Silent: {
                ++held_;
                std::unique_lock lock(mutex_);
                // Waiting gives up the mutex, so other requests and the test's calls go on
                // meanwhile.
                released_.wait(lock, [this] { return releasing_; });
                --held_;
                res.status = 200;
                return;
            }
            case ScriptedReply::Kind::Huge:
            case ScriptedReply::Kind::HugeWithLength: {
                // Copied by value into the provider, which httplib calls after this handler has
                // returned and `reply` is gone.
                const std::size_t total = reply.hugeBytes;
                auto provide = [this, total](std::size_t offset, httplib::DataSink& sink) {
                    static const std::string chunk(64 * 1024, 'x');
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    // The last piece may be short: a total of 100000 goes out as 65536 and then
                    // 34464 bytes.
                    const std::size_t n = std::min(chunk.size(), total - offset);
                    // False ends the transfer when the client has gone; only pieces the sink
                    // accepted are counted.
                    if (!sink.write(chunk.data(), n)) return false;
                    hugeSent_ += n;
                    return true;
                };
                if (reply.kind == ScriptedReply::Kind::Huge) {
                    res.set_chunked_content_provider("application/json", provide);
                } else {
                    res.set_content_provider(total, "application/json",
                                             [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                                 return provide(offset, sink);
                                             });
                }
                return;
            }
            case ScriptedReply::Kind::Answer:
                if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
                res.status = reply.status;
                res.set_content(reply.body, "application/json");
                return;
        }
    };
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    // Binding here, before the thread starts, makes the port known to baseUrl and lets a failure
    // throw with no thread to join.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server found no port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TlsTestServer::~TlsTestServer() {
    // Held handlers must wake first, or the server's thread would wait for them and the join would
    // never return.
    release();
    server_->stop();
    thread_.join();
}

std::string TlsTestServer::baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

void TlsTestServer::script(const std::string& path, ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

// An exact path wins, then the "" entry, then a default reply of 200 with "{}".
ScriptedReply TlsTestServer::replyFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    if (auto it = replies_.find(path); it != replies_.end()) return it->second;
    if (auto it = replies_.find(""); it != replies_.end()) return it->second;
    return {};
}

std::vector<RecordedRequest> TlsTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> TlsTestServer::requestsTo(const std::string& path) const {
    std::vector<RecordedRequest> out;
    // Works on the copy requests() makes, so it must not lock the mutex itself.
    for (auto& r : requests())
        if (r.path == path) out.push_back(r);
    return out;
}

void TlsTestServer::release() {
    {
        std::lock_guard lock(mutex_);
        // Never set back, so later Silent replies are answered at once too.
        releasing_ = true;
    }
    released_.notify_all();
}
