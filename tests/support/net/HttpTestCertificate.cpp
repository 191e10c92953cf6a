/*
 * Generates two P-256 key pairs in memory and turns them into a self-signed authority and a server
 * certificate signed by that authority, both held as PEM text. The constructor does all the
 * OpenSSL work, so the accessors hand out finished strings and no OpenSSL object outlives
 * construction. Steps checked through `require` throw std::runtime_error. Writing the bundle puts
 * the authority on disk, while the server key stays in memory.
 */
#include "HttpTestCertificate.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace dravel::test {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void require(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

// The context gives OpenSSL the two certificates that values such as "hash" and "keyid:always" are
// computed from. X509_add_ext stores a copy, so the extension is freed here.
void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, "extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

Cert makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey)
{
    Cert cert(X509_new());
    require(cert != nullptr, "X509_new");
    // The field counts from zero: 2 means X.509 version 3, which extensions need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting an hour in the past tolerates small clock differences; with the day ahead the
    // window is 25 hours.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400L);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate names itself, so its subject must be filled in before this
    // point.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    // "hash" digests the public key set above. The authority needs this identifier before a leaf
    // is made, because "keyid:always" copies it from the issuer.
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (issuer == nullptr) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signing comes last because the signature covers the fields and extensions set above.
    // X509_sign returns the signature's size, hence the test for more than 0.
    require(X509_sign(cert.get(), issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

template <typename Write>
std::string toPem(Write write)
{
    BIO* bio = BIO_new(BIO_s_mem());
    require(bio != nullptr && write(bio) == 1, "PEM");
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The BIO owns `data`, so the text is copied out before BIO_free.
    std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return pem;
}

} // namespace

HttpTestCertificate::HttpTestCertificate()
{
    const Key caKey(EVP_EC_gen("P-256"));
    const Key leafKey(EVP_EC_gen("P-256"));
    require(caKey != nullptr && leafKey != nullptr, "EVP_EC_gen");
    // The authority comes first since the leaf takes its name and key identifier; the two serials
    // differ because both certificates carry the same issuer name.
    const Cert ca = makeCertificate(caKey.get(), "dravel test authority", 1, nullptr, nullptr);
    const Cert leaf = makeCertificate(leafKey.get(), "127.0.0.1", 2, ca.get(), caKey.get());
    caPem_ = toPem([&](BIO* bio) { return PEM_write_bio_X509(bio, ca.get()); });
    leafPem_ = toPem([&](BIO* bio) { return PEM_write_bio_X509(bio, leaf.get()); });
    leafKeyPem_ = toPem(
        [&](BIO* bio) { return PEM_write_bio_PrivateKey(bio, leafKey.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}

std::string HttpTestCertificate::writeCaBundle(const std::string& dataPath) const
{
    const std::filesystem::path folder = std::filesystem::path(dataPath) / "root" / "ssl";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "cacert.pem";
    std::ofstream(file, std::ios::binary) << caPem_;
    return file.string();
}

} // namespace dravel::test
