#pragma once
// A certificate authority and a server certificate for 127.0.0.1 and
// localhost, made with OpenSSL when a test starts, so no key is committed.
#include <string>

namespace dravel::test {

class HttpTestCertificate {
public:
    HttpTestCertificate();

    const std::string& caPem() const { return caPem_; }
    const std::string& leafPem() const { return leafPem_; }
    const std::string& leafKeyPem() const { return leafKeyPem_; }
    // Writes the authority as `dataPath` + "/root/ssl/cacert.pem", making the
    // folders; the path written.
    std::string writeCaBundle(const std::string& dataPath) const;

private:
    std::string caPem_;
    std::string leafPem_;
    std::string leafKeyPem_;
};

} // namespace dravel::test
