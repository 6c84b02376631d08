// Preloaded into a program under test (LD_PRELOAD) to change files while it reads them: each line
// "SIZE PATH" of CHANGE_ON_READ names a file that, right after the first read that takes bytes
// from it, is cut to SIZE bytes or grown to SIZE with new bytes at its end. Each file is changed
// once, whichever thread reads it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kMostFiles = 16 };

struct Change {
  dev_t dev;
  ino_t ino;
  char path[4096];
  off_t size;
  atomic_flag done;
};

static struct Change changes[kMostFiles];
static int count;
static ssize_t (*realRead)(int, void*, size_t);

__attribute__((constructor)) static void Load(void) {
  const char* list = getenv("CHANGE_ON_READ");
  while (list && *list && count < kMostFiles) {
    const char* end = strchr(list, '\n');
    const size_t length = end ? (size_t)(end - list) : strlen(list);
    char line[4200];
    struct Change* c = &changes[count];
    struct stat st;
    long long size = 0;
    snprintf(line, sizeof line, "%.*s", (int)length, list);
    if (sscanf(line, "%lld %4095[^\n]", &size, c->path) == 2 && stat(c->path, &st) == 0) {
      c->dev = st.st_dev, c->ino = st.st_ino, c->size = (off_t)size;
      ++count;
    }
    list = end ? end + 1 : NULL;
  }
}

static void Grow(const char* path, off_t size) {
  const int fd = open(path, O_WRONLY | O_APPEND);
  if (fd < 0) return;
  char bytes[4096];
  for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = (char)(i * 7 + 1);
  struct stat st;
  while (fstat(fd, &st) == 0 && st.st_size < size) {
    const off_t want = size - st.st_size < (off_t)sizeof bytes ? size - st.st_size : (off_t)sizeof bytes;
    if (write(fd, bytes, (size_t)want) <= 0) break;
  }
  close(fd);
}

static void ChangeIfWatched(int fd) {
  struct stat st;
  if (count == 0 || fstat(fd, &st) != 0) return;
  for (int i = 0; i < count; ++i) {
    struct Change* c = &changes[i];
    if (c->dev != st.st_dev || c->ino != st.st_ino || atomic_flag_test_and_set(&c->done)) continue;
    if (c->size >= st.st_size)
      Grow(c->path, c->size);
    else if (truncate(c->path, c->size) != 0)
      perror(c->path);
  }
}

ssize_t read(int fd, void* buffer, size_t size) {
  if (!realRead) realRead = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");  // read before Load
  const ssize_t got = realRead(fd, buffer, size);
  if (got > 0) ChangeIfWatched(fd);
  return got;
}
