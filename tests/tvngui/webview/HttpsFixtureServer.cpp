#include "HttpsFixtureServer.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tvn::gui::test {
namespace {

constexpr std::chrono::seconds kStartTimeout{10};

bool writePem(const std::string& path, EVP_PKEY* key, X509* certificate)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    const bool written = key != nullptr ? PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1
                                        : PEM_write_X509(file, certificate) == 1;
    return std::fclose(file) == 0 && written;
}

// A P-256 key and a certificate for 127.0.0.1 signed with it, valid for an
// hour.
bool makeCertificate(const std::string& certificatePath, const std::string& keyPath)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    bool made = key != nullptr && certificate != nullptr;
    if (made) {
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(certificate, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        made = altName != nullptr && X509_add_ext(certificate, altName, -1) == 1 &&
               X509_sign(certificate, key, EVP_sha256()) > 0 && writePem(certificatePath, nullptr, certificate) &&
               writePem(keyPath, key, nullptr);
        X509_EXTENSION_free(altName);
    }
    X509_free(certificate);
    EVP_PKEY_free(key);
    return made;
}

} // namespace

HttpsFixtureServer::HttpsFixtureServer()
{
    certificate_ = dir_.file("cert.pem");
    const std::string key = dir_.file("key.pem");
    if (!makeCertificate(certificate_, key)) {
        ADD_FAILURE() << "no test certificate";
        return;
    }
    const std::string script = DRAVEL_WEBVIEW_SERVER;
    const std::string log = dir_.file("requests.log");
    const std::string portFile = dir_.file("port");
    std::vector<std::string> arguments = {"python3", script, certificate_, key, log, portFile};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        ADD_FAILURE() << "python3 could not be started";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(portFile);
        if (in >> port_) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the https fixture server did not start within 10 s";
}

HttpsFixtureServer::~HttpsFixtureServer()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string HttpsFixtureServer::url(const std::string& path) const
{
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::string HttpsFixtureServer::readLog() const
{
    std::ifstream in(dir_.file("requests.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<HttpsFixtureServer::Request> HttpsFixtureServer::requests() const
{
    std::vector<Request> requests;
    std::istringstream lines(readLog());
    std::string line;
    Request* current = nullptr;
    while (std::getline(lines, line)) {
        if (line.rfind("request ", 0) == 0) {
            requests.push_back({line.substr(8), {}});
            current = &requests.back();
        } else if (line == "end") {
            current = nullptr;
        } else if (current != nullptr) {
            current->headers.push_back(line);
        }
    }
    return requests;
}

int HttpsFixtureServer::connections() const
{
    std::istringstream lines(readLog());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        count += line == "connection" ? 1 : 0;
    }
    return count;
}

} // namespace tvn::gui::test
