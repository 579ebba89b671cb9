// screenshot_check FILE.png WIDTHxHEIGHT EXPECTATION
//   picture       the file is a PNG of that size
//   nonblank:P    besides, at least P percent of its pixels differ from its most common colour
//                 (the clear colour of an empty frame) by more than a little in some channel
// Prints what it measured; exits 0 when the expectation holds, 1 when not, 2 on bad usage.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int channel_tolerance = 8;

struct Rgb {
    int r, g, b;
    bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
};

bool near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= channel_tolerance && std::abs(a.g - b.g) <= channel_tolerance &&
           std::abs(a.b - b.b) <= channel_tolerance;
}

// The share of pixels, in percent, unlike the most common colour.
double percent_unlike_background(SDL_Surface& s) {
    const auto* bytes = static_cast<const unsigned char*>(s.pixels);
    auto at = [&](int x, int y) {
        const unsigned char* p = bytes + y * s.pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    std::map<Rgb, long> counts;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            ++counts[at(x, y)];
        }
    }
    Rgb background{0, 0, 0};
    long most = -1;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            background = colour;
        }
    }
    long unlike = 0;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            unlike += near(at(x, y), background) ? 0 : 1;
        }
    }
    std::printf("background %d,%d,%d; %zu colours\n", background.r, background.g, background.b,
                counts.size());
    return 100.0 * static_cast<double>(unlike) / static_cast<double>(s.w * s.h);
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc != 4 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png WIDTHxHEIGHT picture|nonblank:P\n");
        return 2;
    }
    const std::string expectation = argv[3];
    double wanted = -1.0;
    if (expectation.rfind("nonblank:", 0) == 0) {
        wanted = std::atof(expectation.c_str() + 9);
    } else if (expectation != "picture") {
        std::fprintf(stderr, "screenshot_check: unknown expectation %s\n", expectation.c_str());
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::printf("%s: not a readable image: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        std::printf("%s: cannot convert: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    int status = 0;
    std::printf("%s: %dx%d\n", argv[1], rgba->w, rgba->h);
    if (rgba->w != width || rgba->h != height) {
        std::printf("%s: expected %dx%d\n", argv[1], width, height);
        status = 1;
    } else if (wanted >= 0.0) {
        const double unlike = percent_unlike_background(*rgba);
        std::printf("%s: %.1f%% of the pixels differ from the background (%.1f%% wanted)\n",
                    argv[1], unlike, wanted);
        status = unlike >= wanted ? 0 : 1;
    }
    SDL_FreeSurface(rgba);
    return status;
}
