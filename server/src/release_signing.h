#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <sodium.h>

// Release archives are signed with Ed25519 in its prehashed form (Ed25519ph), so
// an archive of any size is signed in one streaming pass. The private key lives
// with whoever publishes releases, never with the running server; the program
// trusts the public key, built into it.
namespace ReleaseSigning {

// Writes DIR/solvane-release.key (owner-only) and DIR/solvane-release.pub, each one
// line of base64. Refuses to replace an existing key. Throws PublishError.
struct KeyFiles
{
    QString privateKey;
    QString publicKey;
    QString publicKeyBase64;
};
KeyFiles generate(const QString &dir);

// A signature made elsewhere (`sign`), read from its file: base64 of the right
// length, else PublishError. Whether it is right only the program can tell.
QString readSignature(const QString &path);

class Signer
{
public:
    // Reads a private key written by generate(). A file that others may read is
    // refused, as a leaked signing key lets anyone ship a program. Throws PublishError.
    static Signer load(const QString &path);
    ~Signer();
    Signer(Signer &&other) noexcept;
    Signer(const Signer &) = delete;
    Signer &operator=(const Signer &) = delete;
    Signer &operator=(Signer &&) = delete;

    void add(const QByteArray &chunk);
    // The signature over everything added, base64; the signer is spent afterwards.
    QString finish();
    // Signs a whole file in one streaming pass.
    QString signFile(const QString &path);
    QString publicKeyBase64() const;

private:
    Signer() = default;

    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> m_secret{};
    crypto_sign_state m_state{};
};

} // namespace ReleaseSigning
