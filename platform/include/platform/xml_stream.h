// Writes an XML document as it is made instead of building it first: the
// text is the one Document::Save gives for the same nodes (libxml2's
// serialisation: an element without children as "<a/>", its escapes of
// attribute values and texts, a line feed after the document element),
// behind the declaration of the encoding, and a file replaces its target only
// when complete. Elements go in document order: appending to an element
// closes every element appended below it since, so a parent must still be
// open when something is appended to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

namespace kxplat::xml {

class StreamWriter {
public:
    // An element in the document and still open, or the document itself.
    using Node = uint64_t;
    static constexpr Node kDocument = 0;
    static constexpr Node kNoNode = ~uint64_t{0};

    // A start tag being made: its attributes can be set until it is
    // appended; one that is never appended leaves nothing behind.
    class Tag {
    public:
        Tag(Tag&& other) noexcept;
        Tag& operator=(Tag&&) = delete;
        ~Tag();
        // Replaces the value of an attribute already set, else adds it last.
        void Set(std::string_view name, std::string_view value);
        size_t Count() const { return count_; }
        // The value set, for tests; false when the attribute is not set.
        bool Get(std::string_view name, std::string* value) const;
        std::vector<std::string> Names() const;

    private:
        friend class StreamWriter;
        Tag(StreamWriter* writer, std::string_view name);
        std::string_view Name() const { return std::string_view(buffer_).substr(0, nameSize_); }
        StreamWriter* writer_;
        // The name, then per attribute two 32-bit lengths, the name and the
        // value; the buffer is the writer's, lent for the tag's life.
        std::string buffer_;
        size_t nameSize_ = 0;
        size_t count_ = 0;
    };

    // encoding: "Shift_JIS" (written as CP932, characters it lacks as
    // references) or "UTF-8".
    explicit StreamWriter(std::string_view encoding = "Shift_JIS");
    ~StreamWriter();
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    // The text goes to the file at `path`; when it cannot be opened the
    // document is still made (and dropped), and Finish fails.
    bool OpenFile(const std::string& path, std::string* error = nullptr);
    // The text is kept in memory (see Text); the default.
    void OpenString();

    Tag NewTag(std::string_view name);
    // kNoNode when `parent` is not open.
    Node Append(Node parent, Tag&& tag);
    bool AppendText(Node parent, std::string_view text);

    // Closes what is open and completes the output: the file replaces its
    // target, or the text is ready. False when anything failed; a file is
    // then left as it was.
    bool Finish(std::string* error = nullptr);
    // Drops the output; a file's target is left as it was.
    void Abort();
    const std::string& Text() const { return text_; }

private:
    struct Open {
        Node node;
        uint32_t nameAt, nameSize;  // in names_
        bool hasChildren;
    };

    bool CloseTo(Node parent);
    void CloseTop();
    void StartContent(Open& parent);
    void Put(std::string_view text) { out_.append(text); }
    void PutEscapedAttribute(std::string_view value);
    void PutEscapedText(std::string_view text);
    void Flush();  // writes out what is buffered
    void Fail(std::string why);

    bool shiftJis_;
    std::unique_ptr<AtomicFileWriter> file_;
    std::string out_;    // UTF-8 not yet written
    std::string text_;   // the whole text, when kept in memory
    std::vector<Open> open_;
    std::string names_;
    std::vector<std::string> spare_;  // attribute buffers of finished tags
    Node next_ = 1;
    bool rootWritten_ = false;
    bool failed_ = false;
    bool finished_ = false;
    std::string error_;
};

}  // namespace kxplat::xml
