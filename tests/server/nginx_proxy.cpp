/*
 * Starts a real nginx child process for tests and sends it single requests. The constructor works
 * in a fixed order: directory, certificate, port, configuration, then fork and exec, and it
 * returns once the port accepts a connection. Connect serves both that readiness poll and
 * RequestFrom, which reduces an answer to its status code. The key, configuration and log share
 * one directory, and ErrorLog reads the log back for the exception texts.
 */
#include "nginx_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace pp::test {
namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";

// The address keeps port 0, so the kernel picks an unused port and getsockname reads it back. The
// socket is closed before returning so that nginx can bind that number.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(fd);
  return bound ? ntohs(address.sin_port) : -1;
}

// A TCP connection from `source` to 127.0.0.1:port, or -1.
int Connect(const std::string& source, int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A read that gets nothing for 30 seconds fails, which ends the read loops instead of hanging
  // the test.
  timeval timeout{30, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int StatusOf(const std::string& answer) {
  // "HTTP/1.1 200 OK"
  if (answer.size() < 12 || !answer.starts_with("HTTP/1.")) return -1;
  // "HTTP/1.1 " takes 9 characters, so the code starts at index 9 and three digits need a length
  // of at least 12. atoi stops at the space after 200.
  return std::atoi(answer.c_str() + 9);
}

}  // namespace

bool NginxProxy::Installed() {
  // The openssl command counts too, because the constructor runs it to make the certificate.
  return access(kNginx, X_OK) == 0 && std::system("openssl version >/dev/null 2>&1") == 0;
}

NginxProxy::NginxProxy(const std::filesystem::path& dir, int upstreamPort) : dir_(dir) {
  std::filesystem::create_directories(dir);
  const std::string d = dir.string();
  const std::string certificate =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "
      "/CN=localhost -keyout '" +
      d + "/key.pem' -out '" + d + "/cert.pem' >/dev/null 2>&1";
  if (std::system(certificate.c_str()) != 0) throw std::runtime_error("openssl req failed");
  port_ = FreePort();
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before the fork. HTTP/1.1 with an empty Connection header lets nginx keep upstream
  // connections open for reuse.
  std::ofstream(dir / "nginx.conf")
      << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
      << "pid " << d << "/nginx.pid;\nerror_log " << d << "/error.log warn;\n"
      << "events { worker_connections 256; }\n"
      << "http {\n  access_log off;\n"
      << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
      << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n"
      << "  scgi_temp_path " << d << "/scgi;\n"
      << "  upstream pulp_scores { server 127.0.0.1:" << upstreamPort << "; keepalive 16; }\n"
      << "  server {\n    listen 127.0.0.1:" << port_ << " ssl;\n"
      << "    ssl_certificate " << d << "/cert.pem;\n    ssl_certificate_key " << d << "/key.pem;\n"
      << "    location / {\n      proxy_pass http://pulp_scores;\n"
      << "      proxy_http_version 1.1;\n      proxy_set_header Connection \"\";\n"
      << "      proxy_set_header Host $host;\n"
      << "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n"
      << "      proxy_set_header X-Forwarded-Proto $scheme;\n    }\n  }\n}\n";
  pid_ = fork();
  if (pid_ == 0) {
    const std::string errorLog = d + "/error.log";
    const std::string config = d + "/nginx.conf";
    // With stderr on the log, messages nginx prints there also reach ErrorLog(). _exit ends the
    // child without running the parent's exit handlers or flushing its copied buffers.
    if (!std::freopen(errorLog.c_str(), "a", stderr)) _exit(126);
    execl(kNginx, kNginx, "-p", d.c_str(), "-e", errorLog.c_str(), "-c", config.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Ready once its port takes connections.
  for (int i = 0; i < 500; ++i) {
    if (const int fd = Connect("127.0.0.1", port_); fd >= 0) {
      close(fd);
      return;
    }
    int status = 0;
    // WNOHANG makes this a check, not a wait: a child that has already exited is reaped and
    // reported at once, rather than after all 500 tries of 20 ms, about 10 seconds.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("nginx exited at start:\n" + ErrorLog());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  throw std::runtime_error("nginx did not start:\n" + ErrorLog());
}

NginxProxy::~NginxProxy() {
  // kill treats 0 and negative numbers as groups of processes, so only a real child's pid may
  // reach it.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::string NginxProxy::ErrorLog() const {
  std::ifstream in(dir_ / "error.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int RequestFrom(const std::string& source, int port, bool tls, const std::string& request) {
  const int fd = Connect(source, port);
  if (fd < 0) return -1;
  std::string answer;
  char buffer[4096];
  if (tls) {
    // A client context does not verify the server's certificate by default, so the self-signed one
    // is accepted.
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    if (SSL_connect(ssl) == 1 && SSL_write(ssl, request.data(), static_cast<int>(request.size())) ==
                                     static_cast<int>(request.size())) {
      // Reads until the peer closes or the timeout strikes, so a request should ask for the
      // connection to be closed.
      for (int n; (n = SSL_read(ssl, buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
    }
    SSL_free(ssl);
    SSL_CTX_free(context);
  } else if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
             static_cast<ssize_t>(request.size())) {
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
  }
  close(fd);
  return StatusOf(answer);
}

}  // namespace pp::test
