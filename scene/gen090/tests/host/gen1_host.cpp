// A generation-1 host that loads Zqr0_90.so beside its own scene library and
// prints what each side reports, one "key=value" line each. The test program
// runs it; linking both generations into one test program is not possible.
#include <cstdio>

#include "platform/module.h"
#include "zqr.h"
#include "zqr090.h"

namespace {

template <class F>
F Bind(kxplat::Module& module, const char* name) {
    auto f = reinterpret_cast<F>(module.Symbol(name));
    if (!f) std::printf("missing=%s\n", name);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    kxplat::Module module;
    if (!module.Load(argv[1])) {
        std::printf("load=%s\n", module.Error().c_str());
        return 1;
    }
    auto init = Bind<zqr090_zqSysInitSystem_t>(module, "zqSysInitSystem");
    auto exit = Bind<zqr090_zqSysExitSystem_t>(module, "zqSysExitSystem");
    auto version = Bind<zqr090_zqSysGetVersion_t>(module, "zqSysGetVersion");
    auto create = Bind<zqr090_zqCreateHandle_t>(module, "zqCreateHandle");
    auto getSint = Bind<zqr090_zqGetValueSint32_t>(module, "zqGetValueSint32");
    auto isError = Bind<zqr090_zqSysIsError_t>(module, "zqSysIsError");
    auto lastError = Bind<zqr090_zqSysGetLastError_t>(module, "zqSysGetLastError");
    if (!init || !exit || !version || !create || !getSint || !isError || !lastError) return 1;

    zqSysInitSystem();
    init();
    std::printf("gen1_version=%s\n", zqSysGetVersion());
    std::printf("gen090_version=%s\n", version());

    // Both sides number nodes from their own counters.
    ZQR_HANDLE node1;
    zqCreateHandle(&node1, 1, ZQM_NODE);
    ZQR090_HANDLE nodes090[2];
    create(&nodes090[0], 1, 0x3000);
    create(&nodes090[1], 1, 0x3000);
    int32_t id090 = -1;
    getSint(&nodes090[1], 0, 0x3001, &id090);
    std::printf("gen090_second_node_id=%d\n", id090);
    ZQR_HANDLE node1b;
    zqCreateHandle(&node1b, 1, ZQM_NODE);
    int32_t id1a = -1, id1b = -1;
    zqGetValueSint32(&node1, 0, ZQM_ID, &id1a);
    zqGetValueSint32(&node1b, 0, ZQM_ID, &id1b);
    std::printf("gen1_node_id_step=%d\n", id1b - id1a);

    // A failure on one side is not an error on the other.
    int32_t value = 0;
    zqSysClearError();
    zqGetValueSint32(&node1, 0, 0x7FFFFFF, &value);
    std::printf("gen090_is_error_after_gen1_failure=%d\n", isError());
    zqSysClearError();
    getSint(&nodes090[0], 5, 0x3001, &value);
    int code = 0, index = 0, member = 0;
    lastError(&code, &index, &member);
    std::printf("gen090_error=%d,%d,0x%x\n", code, index, member);
    int32_t code1 = -1, type1 = 0, value1 = 0;
    uint32_t member1 = 0;
    zqSysGetLastError(&code1, &type1, &value1, &member1);
    std::printf("gen1_error_after_gen090_failure=%d\n", code1);

    exit();
    zqSysExitSystem();
    return 0;
}
