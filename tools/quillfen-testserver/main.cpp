// quillfen-testserver: the account, character and map servers of the login flow on three ports,
// for trying the client without an outside server. Each request is printed with its fields;
// passwords and digests never are.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/crypto/password_cipher.h"
#include "datakit/client_info_writer.h"
#include "testserver/login_flow.h"
#include "testserver/test_server.h"

namespace {

// Parses the options into one LoginOptions, then either writes the client's server file and exits
// or runs the servers until Serve returns. The order of the start matters: the cipher settings and
// the log file are checked first, TestServer opens its ports, the ports it got go into the
// options, and only then is LoginFlow built from them. Server and flow share one print function
// for the screen and the log file. The flag here links the signal handler to Serve and to the exit
// code.
std::atomic<bool> g_stop{false};

// Only sets the atomic flag, because a signal handler must not print, allocate or close files;
// main does the clean-up after Serve returns.
void OnSignal(int) { g_stop = true; }

void Usage() {
  std::printf(
      "usage: quillfen-testserver [options]\n"
      "  --bind ADDR            address to listen on (127.0.0.1)\n"
      "  --port N               account server port (6900); character and map servers on the\n"
      "                         next two\n"
      "  --account NAME         the one account (demo)\n"
      "  --password TEXT        its password (demo); any other login gets refusal 1\n"
      "  --keyed[=2]            expect the key exchange; =2 hashes the password first\n"
      "  --service0             expect the enciphered login (key settings as the client's)\n"
      "  --chars N              characters of the account (2, at most 9)\n"
      "  --players N            accounts that play at once (1, at most 4): the account, then\n"
      "                         the account with 2, 3, 4 after it, with the same password\n"
      "  --map NAME             map of every character (demo)\n"
      "  --refuse CODE          refuse every login with CODE\n"
      "  --once                 exit 0 once the map server has accepted a character\n"
      "  --still                the other characters on the map stand still\n"
      "  --write-clientinfo DIR write DIR/data/sclientinfo.xml naming this server and exit\n"
      "  --log FILE             also write every line (one per request) to FILE\n");
}

// The value of "--name=value" or "--name value"; null when `arg` is not the option.
const char* OptionValue(const char* name, int argc, char** argv, int& i) {
  // The character after the name decides: '=' starts the value, the end of the argument means the
  // value is the next one, and anything else is a different option, so --portX does not match
  // --port.
  const size_t n = std::strlen(name);
  if (std::strncmp(argv[i], name, n) != 0) return nullptr;
  if (argv[i][n] == '=') return argv[i] + n + 1;
  // An option that ends the command line without its value also gives null, so main reports it as
  // unknown.
  if (argv[i][n] != 0 || i + 1 >= argc) return nullptr;
  // Moves the caller's i on to the value, so that main's loop does not read it as an option.
  return argv[++i];
}

bool ParseNumber(const char* text, long low, long high, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  // The text[0] test rejects an empty value, which strtol would turn into 0 with nothing left
  // over. "12x" fails because end stops at the x. Note that out is written even on failure; the
  // callers here exit in that case.
  return text[0] && *end == 0 && out >= low && out <= high;
}

bool WriteClientInfo(const std::string& folder, const std::string& address, long port,
                     const testserver::LoginOptions& o) {
  // The login mode goes into the file with the address, so the client and a server started with
  // the same options agree on it.
  return datakit::WriteFileBytes(
      folder + "/data/sclientinfo.xml",
      datakit::LocalServerClientInfo("Quillfen test server", address, port, o.service0, o.keyed));
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering makes each line appear at once even when the output is a pipe or a file;
  // setvbuf has to come before the first output.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testserver::LoginOptions options;
  std::string bind = "127.0.0.1", clientInfoFolder, logPath;
  long port = 6900;
  for (int i = 1; i < argc; ++i) {
    const char* v = nullptr;
    long number = 0;
    if (!std::strcmp(argv[i], "--help")) {
      Usage();
      return 0;
    } else if ((v = OptionValue("--bind", argc, argv, i))) {
      bind = v;
    } else if ((v = OptionValue("--port", argc, argv, i))) {
      // The top is 65533 because the character and map servers take the next two ports: 65533 + 2
      // = 65535, the highest there is.
      if (!ParseNumber(v, 0, 65533, port)) {
        std::fprintf(stderr, "--port needs a number from 0 (three free ports) to 65533\n");
        return 2;
      }
    } else if ((v = OptionValue("--account", argc, argv, i))) {
      options.account = v;
    } else if ((v = OptionValue("--password", argc, argv, i))) {
      options.password = v;
    } else if (!std::strcmp(argv[i], "--keyed")) {
      // Compared whole instead of through OptionValue, which would take the argument after a bare
      // --keyed as its value.
      options.keyed = 1;
    } else if (!std::strcmp(argv[i], "--keyed=2")) {
      options.keyed = 2;
    } else if (!std::strcmp(argv[i], "--service0")) {
      options.service0 = true;
    } else if ((v = OptionValue("--chars", argc, argv, i))) {
      if (!ParseNumber(v, 0, 9, number)) {
        std::fprintf(stderr, "--chars needs a number from 0 to 9\n");
        return 2;
      }
      options.chars = static_cast<int>(number);
    } else if ((v = OptionValue("--players", argc, argv, i))) {
      if (!ParseNumber(v, 1, 4, number)) {
        std::fprintf(stderr, "--players needs a number from 1 to 4\n");
        return 2;
      }
      options.players = static_cast<int>(number);
    } else if ((v = OptionValue("--map", argc, argv, i))) {
      options.map = v;
    } else if ((v = OptionValue("--refuse", argc, argv, i))) {
      if (!ParseNumber(v, 0, 255, number)) {
        std::fprintf(stderr, "--refuse needs a code from 0 to 255\n");
        return 2;
      }
      options.refuse = static_cast<int>(number);
    } else if (!std::strcmp(argv[i], "--once")) {
      options.once = true;
    } else if (!std::strcmp(argv[i], "--still")) {
      options.still = true;
    } else if ((v = OptionValue("--log", argc, argv, i))) {
      logPath = v;
    } else if ((v = OptionValue("--write-clientinfo", argc, argv, i))) {
      clientInfoFolder = v;
    } else {
      std::fprintf(stderr, "unknown option %s (--help lists them)\n", argv[i]);
      return 2;
    }
  }
  // Done after the loop, so options placed behind --write-clientinfo still count, and before any
  // port is opened.
  if (!clientInfoFolder.empty()) {
    if (!WriteClientInfo(clientInfoFolder, bind == "0.0.0.0" ? "127.0.0.1" : bind, port, options)) {
      std::fprintf(stderr, "cannot write %s/data/sclientinfo.xml\n", clientInfoFolder.c_str());
      return 1;
    }
    std::printf("wrote %s/data/sclientinfo.xml\n", clientInfoFolder.c_str());
    return 0;
  }
  if (options.service0 && !LoadPasswordCipherSettings()) {
    std::fprintf(stderr,
                 "--service0 needs the key settings \"PasswordKey\" and \"PasswordChain\" (see the "
                 "README)\n");
    return 1;
  }
  FILE* logFile = nullptr;
  // Append mode keeps the lines of earlier runs; without --log the pointer stays null and print
  // skips the file.
  if (!logPath.empty() && !(logFile = std::fopen(logPath.c_str(), "a"))) {
    std::fprintf(stderr, "cannot open the log %s\n", logPath.c_str());
    return 1;
  }
  testserver::TestServer server;
  if (!server.Start(bind, static_cast<uint16_t>(port))) {
    std::fprintf(stderr, "%s: is another server (or a second quillfen-testserver) on these ports?\n",
                 server.Error().c_str());
    return 1;
  }
  options.publicAddress = bind == "0.0.0.0" ? "127.0.0.1" : bind;
  // Read back from the running server rather than worked out as port + 1 and port + 2, because
  // --port 0 leaves the choice of ports open until Start.
  options.charPort = server.Port(testserver::kChar);
  options.mapPort = server.Port(testserver::kMap);
  server.SetClientsPerServer(size_t(options.players));
  testserver::LoginFlow flow(options);
  const auto print = [logFile](const std::string& line) {
    std::printf("%s\n", line.c_str());
    // The comma keeps the flush under the same if, and flushing each line lets another process
    // follow the log during the run.
    if (logFile) std::fprintf(logFile, "%s\n", line.c_str()), std::fflush(logFile);
  };
  server.log = print;
  flow.log = print;
  char ports[128];
  // snprintf cuts the line to the buffer if the --bind text is very long.
  std::snprintf(ports, sizeof ports, "listening on %s: account %u, character %u, map %u",
                bind.c_str(), server.Port(testserver::kAccount), server.Port(testserver::kChar),
                server.Port(testserver::kMap));
  print(ports);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  const bool done = server.Serve(flow, -1, &g_stop);
  server.Linger(2000);
  // The log file is closed only after Stop, since print still holds its pointer and would write to
  // it for anything logged until then.
  server.Stop();
  if (logFile) std::fclose(logFile);
  // Reads as (done || g_stop) ? 0 : 1, so a run ended by SIGINT or SIGTERM counts as a success.
  return done || g_stop ? 0 : 1;
}
