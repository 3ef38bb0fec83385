// The HTML pass, run first: its intermediate output is relayed to our
// standard output while it names no image, so that a document without
// images never pays for the image pass.  From the first reference to an
// image on, the output is held in a file until the images exist, because
// the HTML driver looks each image up when it writes the page.

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "error.h"
#include "pre_html.h"

namespace {

// The relay's blocks, and the size it asks of the pipe from the pass.
const int RELAY_BLOCK = 1 << 20;

// What the formatter writes for every image region on the HTML device.
const char IMAGE_TAG[] = "devtag:.auto-image";

// True when the text refers to an image: the formatter's image tag, or a
// name made from the image stem ("stem-" and a digit) that a document put
// into a device control of its own.  A name cut off by the end of the
// text counts, so that no reference is missed at a seam.
bool refers_to_image(const char *p, size_t n)
{
  if (memmem(p, n, IMAGE_TAG, sizeof IMAGE_TAG - 1) != nullptr)
    return true;
  const std::string name = image_stem + "-";
  const char *end = p + n;
  while (const char *q = static_cast<const char *>(
           memmem(p, size_t(end - p), name.data(), name.size()))) {
    const char *after = q + name.size();
    if (after == end || (*after >= '0' && *after <= '9'))
      return true;
    p = q + 1;
  }
  return false;
}

// Reads up to n bytes; 0 at the end.
size_t read_some(int fd, char *p, size_t n)
{
  for (;;) {
    ssize_t r = read(fd, p, n);
    if (r >= 0)
      return size_t(r);
    if (errno != EINTR)
      fatal("read: %1", strerror(errno));
  }
}

}  // namespace

bool html_pass::run(const input_buffer &in,
                    const std::vector<std::string> &argv)
{
  int to_pass[2], from_pass[2];
  make_pipe(to_pass);
  make_pipe(from_pass);
  // Fewer, longer reads and writes for the relay (where the system allows).
  fcntl(from_pass[0], F_SETPIPE_SZ, RELAY_BLOCK);
  pid_t pass = start_child();
  if (pass == 0) {
    close(to_pass[1]);
    close(from_pass[0]);
    if (dup2(to_pass[0], 0) < 0 || dup2(from_pass[1], 1) < 0)
      _exit(1);
    close(to_pass[0]);
    close(from_pass[1]);
    exec_front_end(argv);
  }
  close(to_pass[0]);
  close(from_pass[1]);
  // The input is written by a process of its own, so that neither pipe
  // can fill while we wait on the other.
  pid_t feeder = start_child();
  if (feeder == 0) {
    close(from_pass[0]);
    signal(SIGPIPE, SIG_IGN);
    in.emit_kazel_output(to_pass[1], true);
    _exit(0);
  }
  close(to_pass[1]);
  void (*old)(int) = signal(SIGPIPE, SIG_IGN);
  relay(from_pass[0]);
  close(from_pass[0]);
  signal(SIGPIPE, old);
  wait_for(feeder);
  wait_for(pass);
  return images_named;
}

void html_pass::relay(int fd)
{
  // The last bytes of each block are kept in front of the next, so that a
  // reference across the seam is seen whole.
  const size_t keep = std::max(sizeof IMAGE_TAG, image_stem.size() + 2);
  const size_t block = RELAY_BLOCK;
  std::vector<char> buf(keep + block);
  size_t kept = 0;
  while (size_t n = read_some(fd, buf.data() + kept, block)) {
    if (!images_named && refers_to_image(buf.data(), kept + n))
      images_named = true;
    if (!pass_on(buf.data() + kept, n))
      return;  // the reader went away: nothing more to write
    size_t total = kept + n;
    kept = std::min(keep, total);
    memmove(buf.data(), buf.data() + total - kept, kept);
  }
}

bool html_pass::pass_on(const char *p, size_t n)
{
  if (!images_named)
    return write_all(1, p, n);
  if (held < 0) {
    held = open(temps.held_output.c_str(),
                O_RDWR | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0600);
    if (held < 0)
      fatal("can't create `%1': %2", temps.held_output.c_str(),
            strerror(errno));
  }
  return write_all(held, p, n);
}

void html_pass::release()
{
  if (held < 0)
    return;
  if (lseek(held, 0, SEEK_SET) < 0)
    fatal("lseek: %1", strerror(errno));
  void (*old)(int) = signal(SIGPIPE, SIG_IGN);
  char buf[1 << 16];
  while (size_t n = read_some(held, buf, sizeof buf))
    if (!write_all(1, buf, n))
      break;
  signal(SIGPIPE, old);
  close(held);
  held = -1;
}
