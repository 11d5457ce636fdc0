/* The floor of the GEN benchmark: the system calls that a GEN run must make
 * on a base, and next to no other work. bench/gen.py times it on the same
 * copy of the base as GEN, so that GEN's time is set against the work it
 * cannot leave out rather than against tools that do less:
 *
 *   - the configuration and the area control file read;
 *   - per area, its description list read whole, the directory walked with
 *     a stat per entry, and each file the list does not name counted as new:
 *     its time set (one utimensat, as TouchNew does) and one log line
 *     appended (the log is opened and closed around every line);
 *   - one log line per area;
 *   - each list that changed (one with new files) written back through a
 *     synced temporary file and a rename, one line more per new file;
 *   - every further file that GEN wrote in the same run (the area control
 *     file, the all-files and new-files lists, the directory list, the
 *     report packet, the announcement store), named on the command line
 *     with GEN's byte count and written the same way.
 *
 * No sorting, no formatting, no scripts: it is the limit GEN approaches, not
 * a second GEN.
 *
 *   gen_floor HOME [FILE BYTES]...
 *
 * HOME holds arbolet.Cfg, FileArea.Ctl (whose DLPath and FileList lines name
 * each area's directory and list, one of each per area) and arbolet.Log.
 * Prints the number of areas, files and new files. */

#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static void die(const char *what, const char *path) {
  fprintf(stderr, "gen_floor: %s %s: %s\n", what, path, strerror(errno));
  exit(1);
}

/* The whole file, NUL-terminated; *size gets its length. */
static char *read_whole(const char *path, size_t *size) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) die("open", path);
  struct stat st;
  if (fstat(fd, &st) != 0) die("stat", path);
  char *bytes = malloc((size_t)st.st_size + 1);
  size_t got = 0;
  while (got < (size_t)st.st_size) {
    ssize_t n = read(fd, bytes + got, (size_t)st.st_size - got);
    if (n <= 0) die("read", path);
    got += (size_t)n;
  }
  close(fd);
  bytes[got] = 0;
  *size = got;
  return bytes;
}

static void write_all(int fd, const char *bytes, size_t size, const char *path) {
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n < 0) die("write", path);
    bytes += n;
    size -= (size_t)n;
  }
}

/* Replaces `path` with `head` followed by `extra` bytes: a temporary file
 * beside it, synced, renamed over it. */
static void replace_file(const char *path, const char *head, size_t head_size, size_t extra) {
  char temporary[4096];
  snprintf(temporary, sizeof temporary, "%s.%d.floor.tmp", path, (int)getpid());
  int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) die("create", temporary);
  write_all(fd, head, head_size, temporary);
  static char block[65536];
  if (block[0] == 0) memset(block, 'x', sizeof block);
  while (extra > 0) {
    size_t n = extra < sizeof block ? extra : sizeof block;
    write_all(fd, block, n, temporary);
    extra -= n;
  }
  if (fsync(fd) != 0) die("fsync", temporary);
  if (close(fd) != 0) die("close", temporary);
  if (rename(temporary, path) != 0) die("rename", temporary);
}

static void log_line(const char *log_path, const char *text) {
  int fd = open(log_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) die("open", log_path);
  write_all(fd, text, strlen(text), log_path);
  close(fd);
}

/* The names a list holds, upper-cased, in an open-addressed set. */
struct name_set {
  char **slots;
  size_t mask;
};

static uint64_t hash_name(const char *name, size_t length) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ (unsigned char)name[i]) * 1099511628211ull;
  return hash;
}

static void set_init(struct name_set *set, size_t expected) {
  size_t size = 64;
  while (size < 2 * expected) size *= 2;
  set->slots = calloc(size, sizeof *set->slots);
  set->mask = size - 1;
}

static void set_add(struct name_set *set, char *name) {
  size_t i = hash_name(name, strlen(name)) & set->mask;
  while (set->slots[i]) i = (i + 1) & set->mask;
  set->slots[i] = name;
}

static int set_has(const struct name_set *set, const char *name) {
  for (size_t i = hash_name(name, strlen(name)) & set->mask; set->slots[i]; i = (i + 1) & set->mask)
    if (strcmp(set->slots[i], name) == 0) return 1;
  return 0;
}

static void upper(char *text) {
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text -= 'a' - 'A';
}

/* The value of a "Key   value" line of the area control file, or NULL. */
static char *value_of(char *line, const char *key) {
  size_t length = strlen(key);
  if (strncmp(line, key, length) != 0 || (line[length] != ' ' && line[length] != '\t')) return NULL;
  char *value = line + length;
  while (*value == ' ' || *value == '\t') ++value;
  return value;
}

/* One area: returns the number of new files, adds the files seen. */
static long scan_area(const char *directory, const char *list_path, const char *log_path, long *files) {
  size_t list_size = 0;
  char *list = read_whole(list_path, &list_size);
  /* Names are the first word of each line that starts with neither a blank
   * nor ">"; the list's own bytes are kept for the write-back. */
  char *names = malloc(list_size + 1);
  memcpy(names, list, list_size + 1);
  size_t lines = 1;
  for (size_t i = 0; i < list_size; ++i) lines += names[i] == '\n';
  struct name_set set;
  set_init(&set, lines);
  for (char *line = names; *line;) {
    char *end = strchr(line, '\n');
    char *next = end ? end + 1 : line + strlen(line);
    if (*line != ' ' && *line != '>' && *line != '\r' && *line != '\n') {
      char *cut = strpbrk(line, " \r\n");
      if (cut) *cut = 0;
      upper(line);
      set_add(&set, line);
    }
    line = next;
  }

  int dir_fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) die("open", directory);
  DIR *dir = fdopendir(dir_fd);
  if (!dir) die("opendir", directory);
  struct timespec times[2] = {{0, UTIME_OMIT}, {time(NULL), 0}};
  long fresh = 0;
  struct dirent *entry;
  char upper_name[256];
  char text[512];
  while ((entry = readdir(dir)) != NULL) {
    if (entry->d_name[0] == '.') continue;
    struct stat st;
    if (fstatat(dir_fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    snprintf(upper_name, sizeof upper_name, "%s", entry->d_name);
    upper(upper_name);
    if (strcmp(upper_name, "FILES.BBS") == 0) continue;
    ++*files;
    if (set_has(&set, upper_name)) continue;
    ++fresh;
    if (utimensat(dir_fd, entry->d_name, times, AT_SYMLINK_NOFOLLOW) != 0) die("utimensat", entry->d_name);
    snprintf(text, sizeof text, "  New file: %s\r\n", entry->d_name);
    log_line(log_path, text);
  }
  closedir(dir);
  /* A changed list: the old lines and one line (name, blank, default
   * description, CR LF) per new file. */
  if (fresh > 0) replace_file(list_path, list, list_size, (size_t)fresh * 33);
  free(set.slots);
  free(names);
  free(list);
  return fresh;
}

int main(int argc, char **argv) {
  if (argc < 2 || argc % 2 != 0) {
    fprintf(stderr, "usage: gen_floor HOME [FILE BYTES]...\n");
    return 2;
  }
  const char *home = argv[1];
  char path[4096], log_path[4096];
  snprintf(log_path, sizeof log_path, "%s/arbolet.Log", home);
  size_t size = 0;
  snprintf(path, sizeof path, "%s/arbolet.Cfg", home);
  free(read_whole(path, &size));
  snprintf(path, sizeof path, "%s/FileArea.Ctl", home);
  char *control = read_whole(path, &size);

  long areas = 0, files = 0, fresh = 0;
  char *directory = NULL;
  char text[4200];
  for (char *line = strtok(control, "\r\n"); line; line = strtok(NULL, "\r\n")) {
    char *value = value_of(line, "DLPath");
    if (value) directory = value;
    value = value_of(line, "FileList");
    if (value && directory) {
      ++areas;
      snprintf(text, sizeof text, "  [%s]\r\n", directory);
      log_line(log_path, text);
      fresh += scan_area(directory, value, log_path, &files);
      directory = NULL;
    }
  }
  free(control);

  for (int i = 2; i + 1 < argc; i += 2) replace_file(argv[i], "", 0, (size_t)strtoull(argv[i + 1], NULL, 10));
  printf("%ld areas, %ld files, %ld new\n", areas, files, fresh);
  return 0;
}
