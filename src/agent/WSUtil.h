#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qv {

/// What the client does with its half of the connection while it waits for the answer.
enum class AfterRequest {
  keepOpen,
  /// Shuts it down, so that a server which was asked to keep the connection alive ends it too.
  stopSending,
};

/// The messages of the remote protocol and their exchange.
class WSUtil {
 public:
  /// The HTTP request that calls an operation. `inputs` are wrapped already (see SOAPify), and each
  /// goes into the element that `inputNames` gives at the same position. The header's lines end in
  /// CR LF, the body's in a bare line feed.
  static std::string createSOAPMessage(std::string_view solverAddress, std::string_view postURI,
                                       std::string_view operation,
                                       std::span<const std::string> inputs,
                                       std::span<const std::string> inputNames,
                                       std::string_view soapAction);

  /// The text as the content of an element: in CDATA sections, or with its markup escaped. Bytes
  /// that XML cannot carry become U+FFFD either way.
  static std::string SOAPify(std::string_view text, bool useCDATA);

  /// Undoes SOAPify. Without useCDATA it reads the text as the content of an element: it decodes
  /// numeric references too, and takes CDATA sections as they stand. What is not wrapped stays as
  /// it is.
  static std::string deSOAPify(std::string_view text, bool useCDATA);

  /// What a service answered to an operation: the text of the element `<operation>Return` in the
  /// SOAP body of an HTTP answer, as an XML parser reads it, or why there is none.
  struct Answer {
    std::string text;
    /// Empty when the answer holds the element.
    std::string failure;
  };
  /// The answer is read in the encoding that its XML declaration names, else in the charset of its
  /// Content-Type, else in UTF-8. Its text is let go before the element's content is copied, so
  /// that an answer of one large text is held about twice at most.
  static Answer readAnswer(std::string httpAnswer, std::string_view operation);
  /// The most nodes (elements, comments, processing instructions and CDATA sections) and
  /// attributes that readAnswer takes in an answer. A service sends its document as the text of one
  /// element, or now and then as markup; but the tree of an answer of tiny nodes takes thirty times
  /// the answer's size.
  static constexpr std::size_t kMostAnswerNodes = 4'000'000;
  static constexpr std::size_t kMostAnswerAttributes = 4'000'000;
  /// The most attributes, namespace declarations among them, that any element of an answer or of
  /// a document in it may have.
  static constexpr std::size_t kMostAttributes = 256;
  /// The most namespace declarations that may be in scope at once in an answer or a document in it:
  /// those of an element and of the elements that it stands within.
  static constexpr std::size_t kMostNamespacesInScope = 256;
  /// The deepest that the elements of a document in an answer may nest.
  static constexpr std::size_t kDeepestDocument = 1'000'000;

  /// The text of readAnswer, or a QVrL error document that gives its failure.
  static std::string getQVxL(std::string_view httpAnswer, std::string_view operation);

  /// Why an XML parser does not read the document; empty when it does. Namespaces count: a prefix
  /// that nothing declares makes it none. The parser reads a copy of the document and builds no
  /// tree.
  static std::string xmlFault(std::string_view document);

  /// Makes the text of an answer the document that the client writes, and returns why it is none
  /// (empty when it is one): white space before it goes, and an encoding that its XML declaration
  /// names becomes UTF-8, which its characters are in once the answer's parser has decoded them.
  static std::string takeDocument(std::string& text);

  /// The text for a message, or its first 200 bytes and its length when it is longer.
  static std::string excerpt(std::string_view text);

  /// Prints address and path, and returns the multipart/form-data request that uploads a file.
  static std::string createFormDataUpload(std::string_view solverAddress, std::string_view postURI,
                                          std::string_view fileName, std::string_view fileText,
                                          std::string_view boundary);

  /// The most that the client reads of an answer, far more than any result takes.
  static constexpr std::size_t kLargestAnswer = std::size_t{1} << 30;

  /// Sends the request over a new connection (over IPv6 to an address in brackets, such as
  /// "[::1]") and returns the HTTP answer: its header as it came, and its body up to its
  /// Content-Length, decoded from chunks, or up to the end of the connection. Interim answers
  /// (100 Continue, say) are skipped, also while the request goes out. A service that closes before
  /// it has taken the whole request may have answered already, and that answer is returned.
  /// Connecting may take 30 seconds; sending and receiving may pause for `patience`. Ctrl-C ends
  /// the exchange. An answer that runs beyond `largestAnswer` (its header aside) or comes in a
  /// content coding fails; every failure throws ErrorClass.
  static std::string sendSOAPMessage(std::string_view request, const std::string& solverAddress,
                                     unsigned int port, std::chrono::milliseconds patience,
                                     AfterRequest afterRequest = AfterRequest::keepOpen,
                                     std::size_t largestAnswer = kLargestAnswer);
};

/// The first IPv4 address of a host, in network byte order. Throws ErrorClass when it has none.
std::uint32_t ResolveName(const char* hostName);

}  // namespace qv
