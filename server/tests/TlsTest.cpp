// Plain HTTP only on loopback; HTTPS with a configured certificate.
#include <gtest/gtest.h>

#include "Harness.h"

namespace lr::srv::test {
namespace {

TEST(Listening, PlainHttpIsRefusedOffLoopback) {
  TempDir dir;
  std::string out;
  // Loopback is a numeric address: a name that merely starts like one is
  // refused before any lookup.
  for (const char* listen : {"0.0.0.0:0", "127.evil.example:0", "127.0.0.1.evil.example:0", "[::2]:0"}) {
    int rc = RunProgram({ServerBinary(), "--listen", listen, "--db", "sqlite:" + (dir / "db.sqlite")}, &out);
    EXPECT_EQ(rc, 2) << listen;
    EXPECT_NE(out.find("only served on loopback"), std::string::npos) << listen << ": " << out;
  }
  int rc = RunProgram({ServerBinary(), "--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir / "db.sqlite"), "--tls-cert",
            dir / "missing.pem", "--tls-key", dir / "missing.key"},
           &out);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(out.find("cannot load the TLS certificate"), std::string::npos) << out;
  EXPECT_EQ(RunProgram({ServerBinary(), "--listen", "127.0.0.1:0"}, &out), 2);
  EXPECT_EQ(RunProgram({ServerBinary(), "--help"}, &out), 0);
  EXPECT_NE(out.find("--db sqlite:PATH"), std::string::npos);
  EXPECT_EQ(RunProgram({AdminBinary(), "--help"}, &out), 0);
  EXPECT_NE(out.find("change-code"), std::string::npos);
}

TEST(Listening, ServesHttpsWithTheConfiguredCertificate) {
  TempDir dir;
  std::string out;
  // -nodes leaves the key without a passphrase, so the server can read it unattended, and the IP
  // entry in subjectAltName is what a client checks when it connects to 127.0.0.1.
  ASSERT_EQ(RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir / "key.pem", "-out",
                 dir / "cert.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                &out),
            0)
      << out;
  ServerProcess server;
  ASSERT_TRUE(server.Start({"--db", "sqlite:" + (dir / "db.sqlite"), "--tls-cert", dir / "cert.pem", "--tls-key",
                            dir / "key.pem"},
                           dir / "server.log", dir / "cert.pem"))
      << server.Log();
  ASSERT_EQ(server.Url().rfind("https://", 0), 0u) << server.Url();
  httplib::SSLClient tls("127.0.0.1", server.Port());
  // The certificate is self-signed, so the same file serves as the authority that verifies it.
  tls.set_ca_cert_path((dir / "cert.pem").c_str());
  tls.enable_server_certificate_verification(true);
  auto r = tls.Get("/health");
  ASSERT_TRUE(r) << "TLS request failed: " << httplib::to_string(r.error());
  EXPECT_EQ(r->status, 200);
  // The same port does not answer plain HTTP.
  httplib::Client plain("127.0.0.1", server.Port());
  // Bounds the wait should the port stay silent; no reply and a reply other than 200 both pass.
  plain.set_read_timeout(2);
  auto p = plain.Get("/health");
  EXPECT_TRUE(!p || p->status != 200);
}

}  // namespace
}  // namespace lr::srv::test
