// cgc - the shader compiler the OpenGL viewer runs to fill its program
// cache. It takes the command line the viewer builds
//   cgc -oglsl -profile vp40|fp40 -o <output> -D<name>=<value> ... -I<dir> <source>
// and writes the source specialised by its defines as GLSL text: a define
// line for each -D option, then the source. The viewer compiles that text
// with the OpenGL driver. Messages go to standard output (the viewer
// redirects them into its log); exit status 0 on success, 1 on failure.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string profile, output, source;
    std::vector<std::pair<std::string, std::string>> defines;
    std::vector<std::string> includes;
};

bool IsName(const std::string& s)
{
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s)
        if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// A define's value stays on its line: no line breaks.
bool IsValue(const std::string& s)
{
    return s.find_first_of("\r\n") == std::string::npos;
}

bool Parse(int argc, char** argv, Options& o, std::string& why)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-oglsl") continue;
        if (a == "-profile" || a == "-o") {
            if (i + 1 >= argc) {
                why = a + " needs a value";
                return false;
            }
            (a == "-o" ? o.output : o.profile) = argv[++i];
        } else if (a.rfind("-D", 0) == 0) {
            const std::string d = a.substr(2);
            const size_t eq = d.find('=');
            std::string name = d.substr(0, eq), value = eq == std::string::npos ? "1" : d.substr(eq + 1);
            if (!IsName(name) || !IsValue(value)) {
                why = "bad define " + a;
                return false;
            }
            o.defines.emplace_back(std::move(name), std::move(value));
        } else if (a.rfind("-I", 0) == 0) {
            o.includes.push_back(a.substr(2));
        } else if (!a.empty() && a[0] == '-') {
            why = "unknown option " + a;
            return false;
        } else if (o.source.empty()) {
            o.source = a;
        } else {
            why = "more than one source file";
            return false;
        }
    }
    if (o.profile != "vp40" && o.profile != "fp40") {
        why = o.profile.empty() ? "no profile" : "unknown profile " + o.profile;
        return false;
    }
    if (o.output.empty() || o.source.empty()) {
        why = o.output.empty() ? "no output file" : "no source file";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    std::string why;
    if (!Parse(argc, argv, o, why)) {
        std::printf("cgc: %s\nusage: cgc -oglsl -profile vp40|fp40 -o output [-Dname=value ...] [-Idir] source\n",
                    why.c_str());
        return 1;
    }
    std::ifstream in(o.source, std::ios::binary);
    if (!in) {
        std::printf("%s: fatal error: cannot open source file\n", o.source.c_str());
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find('\0') != std::string::npos) {
        std::printf("%s: fatal error: source holds a NUL byte\n", o.source.c_str());
        return 1;
    }

    std::ostringstream out;
    out << "// " << o.profile << " from " << o.source << "\n";
    for (const auto& [name, value] : o.defines) out << "#define " << name << " " << value << "\n";
    out << "#line 1\n" << text;
    if (!text.empty() && text.back() != '\n') out << "\n";

    // Written whole under a temporary name, so a failed run never leaves a
    // partial program that a later run would take from the cache.
    const std::string temp = o.output + ".part";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        const std::string s = out.str();
        if (!f || !f.write(s.data(), std::streamsize(s.size())) || !f.flush()) {
            std::printf("%s: fatal error: cannot write output file\n", o.output.c_str());
            f.close();
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), o.output.c_str()) != 0) {
        std::printf("%s: fatal error: cannot write output file\n", o.output.c_str());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
