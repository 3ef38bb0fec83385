// The fuzz driver of one program: runs the program of the fuzz build on
// each input, in a child process, and reports to libFuzzer the edges the
// input reached (the program's counters, which it folds into a shared
// buffer as it exits) and every crash, sanitizer report or hang.
//
// Compiled once per target with:
//   FUZZ_PROGRAM     the program's path
//   FUZZ_ARGS        its arguments, separated by blanks
//   FUZZ_INPUT_FILE  "": the input is the program's standard input;
//                    otherwise the name of the file in the run's directory
//                    that holds it ("@INPUT@" in FUZZ_ARGS is its path)
//   FUZZ_STDIN       a file whose text is the standard input when the
//                    input is a file ("" for none)
//   FUZZ_SETUP       files copied into the run's directory first, as
//                    "name=path" words
//   FUZZ_ROOT        the source tree (our data and the test fixtures)
//   FUZZ_GENERATE    "": the input is given to the program as it is;
//                    otherwise a device name: the input is the choices of
//                    intermediate_generator, and the program reads the
//                    document they make for that device

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fuzz_protocol.h"
#include "intermediate_generator.h"

// libFuzzer reads these as further coverage features.
extern "C" {
__attribute__((used, section("__libfuzzer_extra_counters")))
uint8_t vemta_program_counters[FUZZ_COUNTERS] = {};
}

namespace {

const unsigned TIMEOUT_SECONDS = 10;

struct run_context {
  int counters_fd = -1;
  uint8_t *shared = nullptr;  // the buffer the program writes
  int stderr_fd = -1;         // the program's messages
  std::string work;           // a private directory of the run
  std::string input_path;
  std::string stdin_path;
  std::vector<std::string> args;
  std::vector<std::string> env;
} ctx;

[[noreturn]] void die(const char *what)
{
  fprintf(stderr, "vemta fuzz driver: %s: %s\n", what, strerror(errno));
  abort();
}

std::vector<std::string> split(const char *s)
{
  std::vector<std::string> words;
  std::string word;
  for (; *s; s++) {
    if (*s == ' ') {
      if (!word.empty())
        words.push_back(word);
      word.clear();
    }
    else
      word += *s;
  }
  if (!word.empty())
    words.push_back(word);
  return words;
}

void set_up_environment()
{
  std::string root = FUZZ_ROOT;
  std::string bin = FUZZ_PROGRAM;
  bin.erase(bin.rfind('/'));
  ctx.env = {
    "PATH=" + bin + ":/usr/bin:/bin",
    "VEMTA_FONT_PATH=" + root + "/tests/fixtures/font:" + root + "/font",
    "VEMTA_WEDL_PATH=" + root + "/tests/fixtures/wedl:" + root + "/wedl",
    "HOME=" + ctx.work,
    "TMPDIR=" + ctx.work,
    "VEMTA_TMPDIR=" + ctx.work,
    "LC_ALL=C",
    "ASAN_OPTIONS=detect_leaks=1:exitcode=86:allocator_may_return_null=1"
    ":detect_odr_violation=0",
    "UBSAN_OPTIONS=halt_on_error=1:exitcode=86:print_stacktrace=1",
    std::string(FUZZ_COUNTERS_FD_VARIABLE) + "=" + std::to_string(ctx.counters_fd),
  };
}

// The child: the input on standard input (or in its file), the output
// thrown away, the messages kept for a report.
[[noreturn]] void run_program(int input_fd)
{
  int null_fd = open("/dev/null", O_WRONLY);
  if (ctx.input_path.empty())
    dup2(input_fd, 0);
  else
    dup2(open(ctx.stdin_path.empty() ? "/dev/null" : ctx.stdin_path.c_str(),
              O_RDONLY), 0);
  dup2(null_fd, 1);
  dup2(ctx.stderr_fd, 2);
  if (chdir(ctx.work.c_str()) != 0)
    _exit(127);
  std::vector<char *> argv;
  std::string program = FUZZ_PROGRAM;
  argv.push_back(program.data());
  for (std::string &a : ctx.args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char *> envp;
  for (std::string &e : ctx.env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  alarm(TIMEOUT_SECONDS);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

// Writes what the program said, then stops the way libFuzzer records.
[[noreturn]] void report(const char *what)
{
  fprintf(stderr, "==vemta-fuzz== %s: %s; its messages:\n", FUZZ_PROGRAM, what);
  lseek(ctx.stderr_fd, 0, SEEK_SET);
  char buf[4096];
  ssize_t n;
  while ((n = read(ctx.stderr_fd, buf, sizeof buf)) > 0)
    fwrite(buf, 1, size_t(n), stderr);
  fflush(stderr);
  __builtin_trap();
}

void copy_file(const std::string &from, const std::string &to)
{
  FILE *in = fopen(from.c_str(), "rb");
  FILE *out = fopen(to.c_str(), "wb");
  if (in == nullptr || out == nullptr)
    die(from.c_str());
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, in)) > 0)
    fwrite(buf, 1, n, out);
  fclose(in);
  fclose(out);
}

void write_all(int fd, const uint8_t *data, size_t size)
{
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n <= 0)
      die("write");
    data += n;
    size -= size_t(n);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
  char dir[] = "/tmp/vemta-fuzz.XXXXXX";
  if (mkdtemp(dir) == nullptr)
    die("mkdtemp");
  ctx.work = dir;
  ctx.counters_fd = memfd_create("vemta-fuzz-counters", 0);
  if (ctx.counters_fd < 0 || ftruncate(ctx.counters_fd, FUZZ_COUNTERS) != 0)
    die("memfd");
  void *p = mmap(nullptr, FUZZ_COUNTERS, PROT_READ | PROT_WRITE, MAP_SHARED,
                 ctx.counters_fd, 0);
  if (p == MAP_FAILED)
    die("mmap");
  ctx.shared = static_cast<uint8_t *>(p);
  ctx.stderr_fd = memfd_create("vemta-fuzz-stderr", 0);
  for (const std::string &setup : split(FUZZ_SETUP)) {
    size_t eq = setup.find('=');
    copy_file(setup.substr(eq + 1), ctx.work + "/" + setup.substr(0, eq));
  }
  if (*FUZZ_INPUT_FILE != '\0') {
    ctx.input_path = ctx.work + "/" + FUZZ_INPUT_FILE;
    std::string dir = ctx.input_path.substr(0, ctx.input_path.rfind('/'));
    if (dir != ctx.work && mkdir(dir.c_str(), 0700) != 0)
      die("mkdir");
  }
  ctx.stdin_path = FUZZ_STDIN;
  for (std::string &a : split(FUZZ_ARGS)) {
    if (a == "@INPUT@")
      a = ctx.input_path;
    ctx.args.push_back(a);
  }
  set_up_environment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  int input_fd;
  if (ctx.input_path.empty()) {
    input_fd = memfd_create("vemta-fuzz-input", 0);
  }
  else {
    input_fd = open(ctx.input_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  }
  if (input_fd < 0)
    die("input");
  if (*FUZZ_GENERATE != '\0') {
    std::string text = generate_intermediate(FUZZ_GENERATE, data, size);
    write_all(input_fd, reinterpret_cast<const uint8_t *>(text.data()), text.size());
  }
  else
    write_all(input_fd, data, size);
  lseek(input_fd, 0, SEEK_SET);
  if (ftruncate(ctx.stderr_fd, 0) != 0)
    die("ftruncate");
  lseek(ctx.stderr_fd, 0, SEEK_SET);
  memset(ctx.shared, 0, FUZZ_COUNTERS);
  pid_t pid = fork();
  if (pid < 0)
    die("fork");
  if (pid == 0)
    run_program(input_fd);
  close(input_fd);
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      die("waitpid");
  memcpy(vemta_program_counters, ctx.shared, FUZZ_COUNTERS);
  if (WIFSIGNALED(status)) {
    if (WTERMSIG(status) == SIGALRM)
      report("did not finish in time (a hang)");
    report(strsignal(WTERMSIG(status)));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == FUZZ_SANITIZER_STATUS)
    report("a sanitizer report");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    report("could not be started");
  return 0;
}
