// The real program in serve mode: a stop signal ends it even while a call is
// stuck in its operation. Runs the program built beside this test program;
// builds without it (sanitizer builds) skip.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "common/files.h"
#include "support/test_support.h"
#include "workspace/config.h"
#include "workspace/paths.h"

namespace ls {
namespace {

using Clock = std::chrono::steady_clock;

std::string programPath() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const auto program = self.parent_path().parent_path() / "src" / "lootsmith";
  return ::access(program.c_str(), X_OK) == 0 ? program.string() : std::string();
}

// One run of `lootsmith --serve`, killed at the end if it is still there.
class ServeRun {
 public:
  // `answers`: a --dialog-answers file, or "" for none.
  ServeRun(const std::string& program, const std::string& workDir, const std::string& answers = "") {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      if (answers.empty()) {
        ::execl(program.c_str(), program.c_str(), "--serve", "--port", "0", "--workdir", workDir.c_str(),
                static_cast<char*>(nullptr));
      } else {
        ::execl(program.c_str(), program.c_str(), "--serve", "--port", "0", "--workdir", workDir.c_str(),
                "--dialog-answers", answers.c_str(), static_cast<char*>(nullptr));
      }
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line is the start address: http://127.0.0.1:<port>/?token=<token>
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1) line += c;
    ::close(out[0]);
    const auto colon = line.rfind(':'), slash = line.find("/?token=");
    if (colon == std::string::npos || slash == std::string::npos) return;
    port_ = std::stoi(line.substr(colon + 1, slash - colon - 1));
    token_ = line.substr(slash + 8);
    while (!token_.empty() && (token_.back() == '\n' || token_.back() == '\r')) token_.pop_back();
  }
  ~ServeRun() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }
  const std::string& token() const { return token_; }
  // Waits up to `timeout` for the program to end; its exit status, or -1.
  int waitExit(std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int port_ = 0;
  std::string token_;
};

TEST(ServeMode, StopSignalEndsTheProgramEvenWithAStuckCall) {
  const std::string program = programPath();
  if (program.empty()) GTEST_SKIP() << "the program is not built beside the tests";
  struct Case {
    const char* name;
    int signal;
    bool stuckCall;
  } cases[] = {
      {"SIGTERM, idle", SIGTERM, false},
      {"SIGINT, idle", SIGINT, false},
      {"SIGTERM, call waiting on a silent service", SIGTERM, true},
      {"SIGINT, call waiting on a silent service", SIGINT, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir work;
    // A price service that takes the connection and never answers: the call
    // asking it for the leagues is in flight until the program ends. (Files
    // cannot hold a call: pipes are refused without waiting.)
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    work.write("config.json", R"({"endpoints": {"price_poe1": "http://127.0.0.1:)" +
                                  std::to_string(ntohs(addr.sin_port)) + R"("}})");

    ServeRun run(program, work.path(), "");
    ASSERT_GT(run.port(), 0);
    std::thread caller;
    int taken = -1;
    if (c.stuckCall) {
      caller = std::thread([&] {
        httplib::Client client("127.0.0.1", run.port());
        client.set_read_timeout(15);
        client.Post("/api/PriceGetLeagues", {{"X-Lootsmith-Token", run.token()}}, "[]", "application/json");
      });
      pollfd p{silent, POLLIN, 0};
      ASSERT_EQ(::poll(&p, 1, 5000), 1) << "the call never reached the service";
      taken = ::accept(silent, nullptr, nullptr);
      ASSERT_GE(taken, 0);
    }
    ::kill(run.pid(), c.signal);
    const auto t0 = Clock::now();
    const int status = run.waitExit(std::chrono::seconds(10));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("[ figures ] %s: ended after %.0f ms\n", c.name, ms);
    EXPECT_NE(status, -1) << "still running 10 s after the signal";
    if (status != -1) {
      EXPECT_TRUE(WIFEXITED(status));
    }
    if (taken >= 0) ::close(taken);
    ::close(silent);
    if (caller.joinable()) caller.join();
  }
}

}  // namespace
}  // namespace ls
