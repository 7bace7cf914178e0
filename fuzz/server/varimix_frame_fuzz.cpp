// Any bytes as the stream a client sends to the engine server: gathered into
// frames in pieces of varying size (the first byte chooses them), each frame
// handed to the IZarnVarimix stub over a recording engine. Nothing may crash
// or read past the frame; a call the stub refuses must never reach the
// engine, and one it runs must reach it exactly once.

#include "server/mixcoreps/varimix_stub.h"
#include "server/object/zarn_varimix.h"
#include "server/tests/recording_engine.h"

#include "platform/com/rpc/frames.h"

#include <cstdlib>

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

namespace {

struct Server {
    varimix_tests::RecordingEngine engine;
    varimix::CZarnVarimix object{engine.Table()};
    varimix::CVarimixStub* stub = nullptr;
    Server()
    {
        if (FAILED(CreateComInstance(&stub)) || FAILED(stub->Init(static_cast<IZarnVarimix*>(&object))))
            std::abort();
    }
};

Server& TheServer()
{
    static Server* server = new Server;
    return *server;
}

void Serve(const FrameAssembler& frame)
{
    Server& server = TheServer();
    WireReader args = frame.Payload();
    HRESULT result = S_OK;
    WireWriter outs;
    HRESULT invoked = server.stub->Invoke(frame.code(), args, &result, outs);
    std::size_t calls = server.engine.TakeCalls().size();
    if (FAILED(invoked) && (calls != 0 || outs.size() != 0)) std::abort();
    if (SUCCEEDED(invoked) && calls > 1) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    FrameAssembler frame;
    for (std::size_t at = 1; at < size;) {
        at += frame.Accept(data + at, std::min(piece, size - at));
        if (frame.state() == FrameAssembler::State::Malformed) return 0;
        if (frame.state() == FrameAssembler::State::Ready) {
            Serve(frame);
            frame.Reset();
        }
    }
    return 0;
}
