// A real HTTPS server on 127.0.0.1 for the tests of the statistics server's
// client: cpp-httplib over TLS with a certificate made when the test runs.
// It records every request that reaches its handler and answers each path as
// the test scripts it: at once, slowly, with an error status, with a huge or
// garbage body, or not at all (held until the test releases it or the server
// stops).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

struct TestCertificate {
    std::string certFile;  // PEM, also the CA bundle a client trusts it with
    std::string keyFile;
    // A self-signed certificate for `altNames` ("IP:127.0.0.1,DNS:localhost"),
    // written into `folder` as <name>.crt and <name>.key.
    static TestCertificate make(const std::string& folder, const std::string& name, const std::string& altNames);
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> query;
    std::string contentType;
    std::string body;
};

struct ScriptedReply {
    enum class Kind { Answer, Silent, Huge, HugeWithLength };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body = "{}";
    int delayMs = 0;                    // Answer: wait this long first
    std::size_t hugeBytes = 50u << 20;  // Huge: this many bytes of "x"
};

class TlsTestServer {
public:
    explicit TlsTestServer(const TestCertificate& certificate);
    ~TlsTestServer();

    std::string baseUrl() const;
    // The reply for a path ("" for every path not scripted).
    void script(const std::string& path, ScriptedReply reply);
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    // Requests the server holds unanswered now.
    int held() const { return held_.load(); }
    // Lets every held request go (answered 200).
    void release();
    // Bytes of huge bodies written so far.
    std::size_t hugeBytesSent() const { return hugeSent_.load(); }

private:
    ScriptedReply replyFor(const std::string& path) const;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasing_ = false;
    std::map<std::string, ScriptedReply> replies_;
    std::vector<RecordedRequest> requests_;
    std::atomic<int> held_{0};
    std::atomic<std::size_t> hugeSent_{0};
};
