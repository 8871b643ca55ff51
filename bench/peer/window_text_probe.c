/* window_text_probe.c - starts one program on an X display and measures how
 * long it takes to show text in its window, when it goes idle and how much
 * memory it needed at the peak. The peer comparison (peer_open.sh) runs
 * every editor through it, so each one is judged by the same criterion.
 *
 *   window_text_probe [options] -- program [arguments...]
 *
 * Options:
 *   --region L,T,R,B  margins in pixels cut from the window's left, top,
 *                     right and bottom edges; the rest is the text region
 *   --rows N          text rows that make "text shown" (default 10)
 *   --quiet MS        CPU silence that makes the program idle (default 300)
 *   --linger MS       with no text yet, how long after the program first
 *                     went idle with its window shown to give up on it, at
 *                     a moment it is idle again (default 3000)
 *   --timeout S       give up after S seconds (default 60)
 *   --shot FILE       write the last grabbed region as a PPM picture: the
 *                     grab that first held text, when one did
 *   --judge FILE.ppm  (alone) judge a saved picture, print its text rows
 *
 * Prints one line of key=value pairs: window (its size), shown_ms (from
 * the fork to the return of the first grab of the region that held text,
 * or "-"), rows (text rows in the last grab), idle_ms (the moment the
 * program last ran before a silence of --quiet: after the text was shown,
 * or without text the first such moment once the window was shown; "-"
 * when none), hwm_kb (the peak resident memory of the program and every
 * process it started, each process's VmHWM summed) and end (idle: text
 * shown and then idle; no-text: given up after --linger; exited; timeout),
 * grabs (how many grabs were judged) and probe_cpu_ms (the probe's own
 * CPU time: grabbing, judging and reading /proc, which the program shared
 * the machine with).
 *
 * How it watches:
 * - Every top-level window is redirected off-screen (Composite), so a grab
 *   of the window reads its own contents even where a splash or a dialog
 *   lies above it. Damage on the root reports every drawing; after each
 *   report (at most one grab per 4 ms) the probe grabs the text region of
 *   the program's window: the largest mapped top-level window of at least
 *   200 x 150 pixels that is neither override-redirect nor a splash. There
 *   is no window manager: top-level windows are children of the root.
 * - "Text shown": the grabbed region is split into areas of one colour
 *   (pixels of one colour joined across and down); an area that reaches 48
 *   pixels across or down is structure: the background between lines and
 *   words, borders, margins, panels, scroll bars, a highlighted line. Glyphs
 *   make no such areas. A pixel outside them is ink when its colour is far
 *   from the nearest structure above it in its column (the space above a
 *   line of text). Rows with ink are grouped into bands; a band is a text
 *   row when it is 3 to 64 pixels high and its ink spans at least 48 pixels
 *   across (a line number, a tilde or a caret is narrower). The region
 *   shows text when it holds --rows text rows in a run whose tops follow
 *   each other at the region's most common pitch (within a fifth of it):
 *   lines of a text, which menus, toolbars, tabs, status lines and a few
 *   lines of a log do not give.
 * - CPU: every 4 ms the run time of each thread of the program and its
 *   descendants (/proc/PID/task/TID/schedstat, nanoseconds) is read; any
 *   thread whose run time grew, or a new thread, means the program ran.
 * - Memory: VmHWM of every process of the tree, read every 100 ms and at
 *   the end, the largest value per process, summed over the processes.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum {
    kMaxPids = 256,
    kMaxTasks = 4096,
    kGrabIntervalMs = 4,
    kCpuIntervalMs = 4,
    kTreeIntervalMs = 100,
    kMinWindowWidth = 200,
    kMinWindowHeight = 150,
    kInkDistance = 96, /* sum of |dR| + |dG| + |dB| */
    kMinBandHeight = 3,
    kMaxBandHeight = 64,
    kLargeArea = 48,
    kMinBandSpan = 48,
};

typedef struct {
    int left, top, right, bottom;
    int rows;
    int quietMs;
    int lingerMs;
    int timeoutS;
    const char* shot;
    char** argv;
} Options;

/* ---- time ---------------------------------------------------------------- */

static double nowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* ---- the process tree: members, CPU run time, peak memory ---------------- */

typedef struct {
    pid_t pids[kMaxPids];
    long hwmKb[kMaxPids]; /* largest VmHWM seen, per member */
    int count;
    struct {
        pid_t tid;
        unsigned long long ns;
    } tasks[kMaxTasks];
    int taskCount;
} Tree;

static int treeIndex(const Tree* tree, pid_t pid) {
    for (int i = 0; i < tree->count; ++i)
        if (tree->pids[i] == pid)
            return i;
    return -1;
}

static pid_t parentOf(pid_t pid) {
    char path[64], buf[512];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* file = fopen(path, "r");
    if (!file)
        return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, file);
    fclose(file);
    buf[n] = '\0';
    const char* close = strrchr(buf, ')'); /* the command name may hold spaces */
    int ppid;
    if (!close || sscanf(close + 1, " %*c %d", &ppid) != 1)
        return -1;
    return ppid;
}

/* Adds every live descendant of the members; members stay once added, so
 * the memory of one that exited still counts. */
static void treeScan(Tree* tree) {
    for (int grew = 1; grew;) {
        grew = 0;
        DIR* proc = opendir("/proc");
        if (!proc)
            return;
        for (struct dirent* entry; (entry = readdir(proc));) {
            pid_t pid = (pid_t)atoi(entry->d_name);
            if (pid <= 0 || treeIndex(tree, pid) >= 0 || tree->count == kMaxPids)
                continue;
            if (treeIndex(tree, parentOf(pid)) >= 0) {
                tree->hwmKb[tree->count] = 0;
                tree->pids[tree->count++] = pid;
                grew = 1;
            }
        }
        closedir(proc);
    }
}

static void treeReadMemory(Tree* tree) {
    for (int i = 0; i < tree->count; ++i) {
        char path[64], line[256];
        snprintf(path, sizeof path, "/proc/%d/status", (int)tree->pids[i]);
        FILE* file = fopen(path, "r");
        if (!file)
            continue;
        long kb;
        while (fgets(line, sizeof line, file))
            if (sscanf(line, "VmHWM: %ld", &kb) == 1 && kb > tree->hwmKb[i])
                tree->hwmKb[i] = kb;
        fclose(file);
    }
}

static long treePeakKb(const Tree* tree) {
    long sum = 0;
    for (int i = 0; i < tree->count; ++i)
        sum += tree->hwmKb[i];
    return sum;
}

/* Records one thread's run time; returns 1 when it is new or ran since. */
static int taskRan(Tree* tree, pid_t tid, unsigned long long ns) {
    for (int i = 0; i < tree->taskCount; ++i) {
        if (tree->tasks[i].tid == tid) {
            int ran = ns > tree->tasks[i].ns;
            tree->tasks[i].ns = ns;
            return ran;
        }
    }
    if (tree->taskCount < kMaxTasks) {
        tree->tasks[tree->taskCount].tid = tid;
        tree->tasks[tree->taskCount++].ns = ns;
    }
    return 1;
}

/* Returns 1 when any thread of the tree ran since the last call. */
static int treeRan(Tree* tree) {
    int ran = 0;
    for (int i = 0; i < tree->count; ++i) {
        char path[64];
        snprintf(path, sizeof path, "/proc/%d/task", (int)tree->pids[i]);
        DIR* tasks = opendir(path);
        if (!tasks)
            continue;
        for (struct dirent* entry; (entry = readdir(tasks));) {
            pid_t tid = (pid_t)atoi(entry->d_name);
            if (tid <= 0)
                continue;
            char statPath[96];
            snprintf(statPath, sizeof statPath, "/proc/%d/task/%d/schedstat", (int)tree->pids[i],
                     (int)tid);
            FILE* file = fopen(statPath, "r");
            unsigned long long ns;
            if (!file)
                continue;
            if (fscanf(file, "%llu", &ns) == 1)
                ran |= taskRan(tree, tid, ns);
            fclose(file);
        }
        closedir(tasks);
    }
    return ran;
}

static void treeKill(const Tree* tree) {
    for (int i = 0; i < tree->count; ++i)
        kill(tree->pids[i], SIGTERM);
    for (int waited = 0; waited < 40; ++waited) {
        while (waitpid(-1, NULL, WNOHANG) > 0) {
        }
        int alive = 0;
        for (int i = 0; i < tree->count; ++i)
            alive |= kill(tree->pids[i], 0) == 0;
        if (!alive)
            return;
        usleep(50000);
    }
    for (int i = 0; i < tree->count; ++i)
        kill(tree->pids[i], SIGKILL);
    while (waitpid(-1, NULL, 0) > 0) {
    }
}

/* ---- the text region: finding the window, grabbing, judging --------------- */

/* A window can vanish between the query that found it and the grab: such
 * errors are passed over, and the grab comes back empty. */
static int ignoreXError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static int isSplash(Display* display, Window window) {
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom splash = XInternAtom(display, "_NET_WM_WINDOW_TYPE_SPLASH", False);
    Atom actual;
    int format;
    unsigned long items, after;
    unsigned char* data = NULL;
    int found = 0;
    if (XGetWindowProperty(display, window, type, 0, 16, False, XA_ATOM, &actual, &format, &items,
                           &after, &data) == Success &&
        data) {
        for (unsigned long i = 0; i < items; ++i)
            found |= ((Atom*)data)[i] == splash;
        XFree(data);
    }
    return found;
}

/* The program's main window, or None; its size in *attributes. */
static Window findWindow(Display* display, XWindowAttributes* attributes) {
    Window root, parent, *children = NULL, best = None;
    unsigned int count;
    long bestArea = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return None;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable ||
            a.override_redirect || a.class != InputOutput || a.width < kMinWindowWidth ||
            a.height < kMinWindowHeight || isSplash(display, children[i]))
            continue;
        if ((long)a.width * a.height > bestArea) {
            bestArea = (long)a.width * a.height;
            best = children[i];
            *attributes = a;
        }
    }
    if (children)
        XFree(children);
    return best;
}

static const uint32_t* imageRow(const XImage* image, int y) {
    return (const uint32_t*)(image->data + (long)y * image->bytes_per_line);
}

static uint32_t pixelAt(const XImage* image, int x, int y) {
    return imageRow(image, y)[x] & 0xffffff;
}

static int colourDistance(uint32_t a, uint32_t b) {
    int distance = 0;
    for (int shift = 0; shift < 24; shift += 8)
        distance += abs((int)((a >> shift) & 0xff) - (int)((b >> shift) & 0xff));
    return distance;
}

/* The most frequent colour of the region (from every third pixel of every
 * third row): the background the text is drawn on. */
static uint32_t backgroundColour(const XImage* image) {
    enum { kSlots = 4096 };
    static uint32_t colours[kSlots];
    static int counts[kSlots];
    memset(counts, 0, sizeof counts);
    uint32_t best = 0;
    int bestCount = 0;
    for (int y = 0; y < image->height; y += 3)
        for (int x = 0; x < image->width; x += 3) {
            const uint32_t p = pixelAt(image, x, y);
            unsigned slot = (p * 2654435761u) % kSlots;
            for (int probe = 0; probe < 8 && counts[slot] && colours[slot] != p; ++probe)
                slot = (slot + 1) % kSlots;
            if (counts[slot] && colours[slot] != p)
                continue; /* a crowded table: this rare colour is not counted */
            colours[slot] = p;
            if (++counts[slot] > bestCount) {
                bestCount = counts[slot];
                best = p;
            }
        }
    return best;
}

/* One horizontal run of a colour in a row, a node of the union-find that
 * joins runs of one colour touching across rows into areas; a root holds
 * its area's extent. */
typedef struct {
    int y, x0, x1; /* x1 exclusive */
    uint32_t colour;
    int parent;
    int left, right, top, bottom;
} Run;

typedef struct {
    Run* runs;
    int count, capacity;
} Runs;

static int rootOf(Run* runs, int i) {
    while (runs[i].parent != i) {
        runs[i].parent = runs[runs[i].parent].parent;
        i = runs[i].parent;
    }
    return i;
}

static void join(Run* runs, int a, int b) {
    a = rootOf(runs, a);
    b = rootOf(runs, b);
    if (a != b)
        runs[b].parent = a;
}

static void addRun(Runs* all, int y, int x0, int x1, uint32_t colour) {
    if (all->count == all->capacity) {
        all->capacity = all->capacity ? 2 * all->capacity : 4096;
        all->runs = realloc(all->runs, sizeof(Run) * (size_t)all->capacity);
        if (!all->runs) {
            fprintf(stderr, "window_text_probe: out of memory\n");
            exit(2);
        }
    }
    const int i = all->count++;
    all->runs[i] = (Run){y, x0, x1, colour, i, x0, x1 - 1, y, y};
}

/* Splits the region into runs and joins those of one colour that touch
 * the run above. */
static Runs findAreas(const XImage* image) {
    Runs all = {NULL, 0, 0};
    int above = 0, aboveEnd = 0;
    for (int y = 0; y < image->height; ++y) {
        const uint32_t* row = imageRow(image, y);
        const int first = all.count;
        for (int x0 = 0; x0 < image->width;) {
            const uint32_t colour = row[x0] & 0xffffff;
            int x1 = x0 + 1;
            while (x1 < image->width && (row[x1] & 0xffffff) == colour)
                ++x1;
            addRun(&all, y, x0, x1, colour);
            while (above < aboveEnd && all.runs[above].x1 <= x0)
                ++above;
            for (int j = above; j < aboveEnd && all.runs[j].x0 < x1; ++j)
                if (all.runs[j].colour == colour)
                    join(all.runs, j, all.count - 1);
            x0 = x1;
        }
        above = first;
        aboveEnd = all.count;
    }
    return all;
}

/* Marks the pixels of the areas of one colour that reach kLargeArea pixels
 * across or down: backgrounds, borders, rules, margins, panels, scroll
 * bars, a highlighted line. Glyphs make no such areas. */
static void markStructure(const XImage* image, unsigned char* mask) {
    Runs all = findAreas(image);
    Run* runs = all.runs;
    for (int i = 0; i < all.count; ++i) {
        Run* root = &runs[rootOf(runs, i)];
        root->left = runs[i].x0 < root->left ? runs[i].x0 : root->left;
        root->right = runs[i].x1 - 1 > root->right ? runs[i].x1 - 1 : root->right;
        root->top = runs[i].y < root->top ? runs[i].y : root->top;
        root->bottom = runs[i].y > root->bottom ? runs[i].y : root->bottom;
    }
    for (int i = 0; i < all.count; ++i) {
        const Run* root = &runs[rootOf(runs, i)];
        if (root->right - root->left + 1 >= kLargeArea ||
            root->bottom - root->top + 1 >= kLargeArea)
            memset(mask + (long)runs[i].y * image->width + runs[i].x0, 1,
                   (size_t)(runs[i].x1 - runs[i].x0));
    }
    free(runs);
}

typedef struct {
    int top, height, left, right;
} Band;

/* The bands of consecutive rows holding ink, with their extent across. A
 * pixel is ink when it lies in no large area and its colour is far from
 * the nearest large area above it in its column (its local background: the
 * space between lines of text), or without one from the region's most
 * frequent colour. */
static int findBands(const XImage* image, const unsigned char* mask, Band* bands) {
    const int w = image->width;
    uint32_t* local = malloc(sizeof(uint32_t) * (size_t)w);
    const uint32_t background = backgroundColour(image);
    for (int x = 0; x < w; ++x)
        local[x] = background;
    int count = 0, open = 0;
    for (int y = 0; y < image->height; ++y) {
        const uint32_t* row = imageRow(image, y);
        const unsigned char* masked = mask + (long)y * w;
        int ink = 0, left = w, right = -1;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x] & 0xffffff;
            if (masked[x]) {
                local[x] = p;
                continue;
            }
            if (colourDistance(p, local[x]) <= kInkDistance)
                continue;
            ++ink;
            left = x < left ? x : left;
            right = x;
        }
        /* A row whose ink stays within a narrow strip is a gap between
         * lines too: a patterned margin beside the text (a checkerboard
         * gutter) leaves ink in every row of the region. */
        if (ink < 2 || right - left < kMinBandSpan) {
            open = 0;
            continue;
        }
        if (!open) {
            bands[count++] = (Band){y, 0, left, right};
            open = 1;
        }
        Band* band = &bands[count - 1];
        band->height = y + 1 - band->top;
        band->left = left < band->left ? left : band->left;
        band->right = right > band->right ? right : band->right;
    }
    free(local);
    return count;
}

static int isTextBand(const Band* band) {
    return band->height >= kMinBandHeight && band->height <= kMaxBandHeight &&
           band->right - band->left >= kMinBandSpan;
}

/* The most common distance between the tops of neighbouring text bands:
 * the line pitch of the text, when the region shows text. */
static int commonPitch(const Band* bands, int count) {
    int votes[2 * kMaxBandHeight + 1] = {0};
    int pitch = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const int d = bands[i + 1].top - bands[i].top;
        if (d <= 2 * kMaxBandHeight && ++votes[d] > votes[pitch])
            pitch = d;
    }
    return pitch;
}

/* The longest run of text bands whose tops follow each other at the common
 * pitch: the text rows in the grabbed region (see the file's header). A
 * band's top moves by a pixel or two with the glyphs of its line (a
 * bracket reaches higher than a digit), so the steps may differ from the
 * pitch by a fifth of it. */
static int countTextRows(const XImage* image) {
    unsigned char* mask = calloc((size_t)image->width * image->height, 1);
    Band* bands = calloc((size_t)image->height, sizeof *bands);
    markStructure(image, mask);
    const int count = findBands(image, mask, bands);
    int textCount = 0;
    for (int i = 0; i < count; ++i)
        if (isTextBand(&bands[i]))
            bands[textCount++] = bands[i];
    const int pitch = commonPitch(bands, textCount);
    const int slack = pitch / 5 > 2 ? pitch / 5 : 2;
    int longest = textCount > 0, run = 1;
    for (int i = 0; i + 1 < textCount; ++i) {
        run = abs(bands[i + 1].top - bands[i].top - pitch) <= slack ? run + 1 : 1;
        longest = run > longest ? run : longest;
    }
    free(mask);
    free(bands);
    return longest;
}

static void writePpm(const XImage* image, const char* path) {
    FILE* file = fopen(path, "wb");
    if (!file)
        return;
    fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            uint32_t p = pixelAt(image, x, y);
            unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8),
                                    (unsigned char)p};
            fwrite(rgb, 1, 3, file);
        }
    fclose(file);
}

/* Judges a PPM picture (as --shot writes them) instead of a window: for
 * checking the criterion on saved grabs. */
static int judgePicture(const char* path) {
    FILE* file = fopen(path, "rb");
    int w, h, max;
    if (!file || fscanf(file, "P6 %d %d %d", &w, &h, &max) != 3 || max != 255 || fgetc(file) < 0) {
        fprintf(stderr, "window_text_probe: %s is no 8-bit PPM picture\n", path);
        return 2;
    }
    XImage image = {0};
    image.width = w;
    image.height = h;
    image.bytes_per_line = w * 4;
    image.bits_per_pixel = 32;
    image.data = calloc((size_t)w * h, 4);
    uint32_t* pixels = (uint32_t*)image.data;
    for (long i = 0; i < (long)w * h; ++i) {
        unsigned char rgb[3] = {0, 0, 0};
        if (fread(rgb, 1, 3, file) != 3)
            break;
        pixels[i] = (uint32_t)rgb[0] << 16 | (uint32_t)rgb[1] << 8 | rgb[2];
    }
    fclose(file);
    printf("rows=%d\n", countTextRows(&image));
    free(image.data);
    return 0;
}

/* ---- the run ------------------------------------------------------------- */

typedef struct {
    Display* display;
    int damageEvent;
    Damage damage;
    const Options* options;
    double startMs;
    int width, height;   /* of the program's window, once seen */
    double shownMs;      /* < 0 until text was shown */
    double firstQuietMs; /* < 0 until it went quiet with its window shown */
    double lastRanMs;
    int textRows;
    int grabs;
    XImage* lastGrab;
    Tree tree;
} Watch;

static double sinceStart(const Watch* watch) {
    return nowMs() - watch->startMs;
}

/* Grabs the text region of the program's window and judges it. */
static void grabAndJudge(Watch* watch) {
    const Options* o = watch->options;
    XWindowAttributes a = {0};
    Window window = findWindow(watch->display, &a);
    if (window == None)
        return;
    watch->width = a.width;
    watch->height = a.height;
    int w = a.width - o->left - o->right, h = a.height - o->top - o->bottom;
    if (w <= 0 || h <= 0)
        return;
    XImage* image = XGetImage(watch->display, window, o->left, o->top, (unsigned)w, (unsigned)h,
                              AllPlanes, ZPixmap);
    if (!image)
        return;
    if (image->bits_per_pixel != 32) {
        fprintf(stderr, "window_text_probe: %d bits per pixel: only 32 is read\n",
                image->bits_per_pixel);
        exit(2);
    }
    const double grabbedMs = sinceStart(watch);
    if (watch->lastGrab)
        XDestroyImage(watch->lastGrab);
    watch->lastGrab = image;
    ++watch->grabs;
    watch->textRows = countTextRows(image);
    if (watch->textRows >= o->rows)
        watch->shownMs = grabbedMs;
}

/* The program's output goes to the probe's error stream, so that standard
 * output carries the probe's one line alone. */
static pid_t startProgram(char** argv) {
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(2, 1);
        execvp(argv[0], argv);
        fprintf(stderr, "window_text_probe: cannot start %s: %s\n", argv[0], strerror(errno));
        _exit(127);
    }
    return pid;
}

static void usage(void) {
    fprintf(stderr,
            "usage: window_text_probe [--region L,T,R,B] [--rows N] [--quiet MS] "
            "[--linger MS] [--timeout S] [--shot FILE] -- program [arguments...]\n"
            "       window_text_probe --judge FILE.ppm\n");
    exit(2);
}

static Options parseOptions(int argc, char** argv) {
    Options o = {0, 0, 0, 0, 10, 300, 3000, 60, NULL, NULL};
    int i = 1;
    for (; i + 1 < argc && strcmp(argv[i], "--") != 0; i += 2) {
        const char* value = argv[i + 1];
        if (!strcmp(argv[i], "--region")) {
            if (sscanf(value, "%d,%d,%d,%d", &o.left, &o.top, &o.right, &o.bottom) != 4)
                usage();
        } else if (!strcmp(argv[i], "--rows")) {
            o.rows = atoi(value);
        } else if (!strcmp(argv[i], "--quiet")) {
            o.quietMs = atoi(value);
        } else if (!strcmp(argv[i], "--linger")) {
            o.lingerMs = atoi(value);
        } else if (!strcmp(argv[i], "--timeout")) {
            o.timeoutS = atoi(value);
        } else if (!strcmp(argv[i], "--shot")) {
            o.shot = value;
        } else {
            usage();
        }
    }
    if (i >= argc - 1 || strcmp(argv[i], "--") != 0 || o.rows < 1 || o.quietMs < 1)
        usage();
    o.argv = argv + i + 1;
    return o;
}

static void openDisplay(Watch* watch) {
    watch->display = XOpenDisplay(NULL);
    int error, major, minor;
    if (!watch->display || !XDamageQueryExtension(watch->display, &watch->damageEvent, &error) ||
        !XCompositeQueryExtension(watch->display, &major, &error) ||
        !XCompositeQueryVersion(watch->display, &major, &minor)) {
        fprintf(stderr, "window_text_probe: needs an X display with Damage and Composite\n");
        exit(2);
    }
    XSetErrorHandler(ignoreXError);
    Window root = DefaultRootWindow(watch->display);
    XCompositeRedirectSubwindows(watch->display, root, CompositeRedirectAutomatic);
    watch->damage = XDamageCreate(watch->display, root, XDamageReportNonEmpty);
    XSync(watch->display, False);
}

/* Waits up to one CPU sampling period for X events and takes them; returns
 * 1 when any reported new drawing. */
static int waitForDrawing(Watch* watch) {
    struct pollfd fd = {ConnectionNumber(watch->display), POLLIN, 0};
    XFlush(watch->display);
    if (!XPending(watch->display))
        poll(&fd, 1, kCpuIntervalMs);
    int damaged = 0;
    while (XPending(watch->display)) {
        XEvent event;
        XNextEvent(watch->display, &event);
        damaged |= event.type == watch->damageEvent + XDamageNotify;
    }
    return damaged;
}

/* Why the run is over, or NULL while it goes on. */
static const char* runEnd(Watch* watch, pid_t child, double t) {
    const int quiet = t - watch->lastRanMs >= watch->options->quietMs;
    if (quiet && watch->width && watch->firstQuietMs < 0)
        watch->firstQuietMs = watch->lastRanMs;
    if (quiet && watch->shownMs >= 0)
        return "idle";
    if (quiet && watch->shownMs < 0 && watch->firstQuietMs >= 0 &&
        t - watch->firstQuietMs >= watch->options->lingerMs)
        return "no-text";
    if (waitpid(child, NULL, WNOHANG) == child)
        return "exited";
    if (t >= watch->options->timeoutS * 1000.0)
        return "timeout";
    return NULL;
}

/* Runs the program until it is idle with text shown, or gives up on it. */
static const char* watchProgram(Watch* watch, pid_t child) {
    double lastCpuMs = -1e9, lastTreeMs = -1e9, lastGrabMs = -1e9;
    int damaged = 1;
    for (;;) {
        damaged |= waitForDrawing(watch);
        const double t = sinceStart(watch);
        if (t - lastTreeMs >= kTreeIntervalMs) {
            treeScan(&watch->tree);
            treeReadMemory(&watch->tree);
            lastTreeMs = t;
        }
        if (t - lastCpuMs >= kCpuIntervalMs) {
            if (treeRan(&watch->tree))
                watch->lastRanMs = t;
            lastCpuMs = t;
        }
        if (damaged && watch->shownMs < 0 && t - lastGrabMs >= kGrabIntervalMs) {
            XDamageSubtract(watch->display, watch->damage, None, None);
            grabAndJudge(watch);
            damaged = 0;
            lastGrabMs = sinceStart(watch);
        }
        const char* end = runEnd(watch, child, t);
        if (end)
            return end;
    }
}

static void printMs(const char* key, double ms) {
    if (ms < 0)
        printf(" %s=-", key);
    else
        printf(" %s=%.1f", key, ms);
}

static void report(const Watch* watch, const char* end) {
    const int idle = !strcmp(end, "idle");
    printf("window=%dx%d", watch->width, watch->height);
    printMs("shown_ms", watch->shownMs);
    printf(" rows=%d", watch->textRows);
    printMs("idle_ms", idle ? watch->lastRanMs : watch->firstQuietMs);
    struct rusage own;
    getrusage(RUSAGE_SELF, &own);
    printf(" hwm_kb=%ld end=%s grabs=%d probe_cpu_ms=%.0f\n", treePeakKb(&watch->tree), end,
           watch->grabs,
           (own.ru_utime.tv_sec + own.ru_stime.tv_sec) * 1e3 +
               (own.ru_utime.tv_usec + own.ru_stime.tv_usec) / 1e3);
    fflush(stdout);
}

int main(int argc, char** argv) {
    if (argc == 3 && !strcmp(argv[1], "--judge"))
        return judgePicture(argv[2]);
    const Options options = parseOptions(argc, argv);
    static Watch watch;
    watch.options = &options;
    watch.shownMs = watch.firstQuietMs = -1;
    openDisplay(&watch);
    /* Processes the program leaves behind stay in the tree. */
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    watch.startMs = nowMs();
    const pid_t child = startProgram(options.argv);
    if (child < 0)
        return 2;
    watch.tree.pids[watch.tree.count++] = child;
    const char* end = watchProgram(&watch, child);
    treeReadMemory(&watch.tree);
    report(&watch, end);
    if (options.shot && watch.lastGrab)
        writePpm(watch.lastGrab, options.shot);
    treeKill(&watch.tree);
    XCloseDisplay(watch.display);
    return 0;
}
