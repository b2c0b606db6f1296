/*
 * Moves numbers, texts and chunk ids between memory and a byte stream, which is either a stdio
 * file or a growing byte vector. The typed calls go through the sized Read_t and Write_t, and
 * these hand the bytes to the ReadBlock_t and WriteBlock_t of the stream at hand. Reads are
 * measured against the stream's position and size first, so one that asks for too much is refused
 * before a byte moves. A file stream has to be opened or created before its position, size or data
 * can be used.
 */
#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Stream.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

// FLOAT travels as a ULONG and DOUBLE as a UQUAD through std::bit_cast, which needs equal sizes.
static_assert(sizeof(FLOAT) == sizeof(ULONG) && sizeof(DOUBLE) == sizeof(UQUAD));

// SetPos_t alone leaves the line count as it is, so the count is reset here and GetLine_t starts
// again from the first line.
void CTStream::Rewind() {
  SetPos_t(0);
  strm_iLineNumber = 0;
}

void CTStream::ThrowPastEnd_t(SLONG slWanted) const {
  ThrowF_t("Reading past the end of \"%s\" (%d bytes wanted at byte %d of %d)", strm_strDescription.c_str(),
           slWanted, GetPos_t(), GetStreamSize());
}

void CTStream::Read_t(void *pvBuffer, SLONG slSize) {
  // Comparing with what is left avoids a sum of position and size that could overflow. Beyond the
  // end the difference is negative, so even a read of zero bytes throws there: at position 12 of
  // 10, 0 is greater than -2.
  if (slSize < 0 || slSize > GetStreamSize() - GetPos_t()) ThrowPastEnd_t(slSize);
  if (slSize == 0) return;
  // A short block is still possible after the check, for instance when a file has shrunk since its
  // size was taken. The position in the message is the one after the partial read.
  if (ReadBlock_t(pvBuffer, slSize) != slSize) {
    ThrowF_t("Cannot read from \"%s\" at byte %d", strm_strDescription.c_str(), GetPos_t());
  }
}

void CTStream::Write_t(const void *pvBuffer, SLONG slSize) {
  // Sizes of zero or less stop here, so an empty text adds nothing after its length.
  if (slSize > 0) WriteBlock_t(pvBuffer, slSize);
}

// Little-endian byte order by shifting, so the host's own order never matters.
template <class Unsigned> static void WriteLE_t(CTStream &strm, Unsigned u) {
  UBYTE aub[sizeof(Unsigned)];
  // Byte i takes bits 8 * i and up: the ULONG 0x12345678 goes out as 78 56 34 12.
  for (size_t i = 0; i < sizeof(Unsigned); i++)
    aub[i] = (UBYTE)(u >> (8 * i));
  strm.Write_t(aub, (SLONG)sizeof(aub));
}

template <class Unsigned> static Unsigned ReadLE_t(CTStream &strm) {
  UBYTE aub[sizeof(Unsigned)];
  strm.Read_t(aub, (SLONG)sizeof(aub));
  Unsigned u = 0;
  // Each byte is widened before the shift, so high bytes are not lost. The bytes 34 12 read as
  // UWORD give 0x34 | 0x1200 = 0x1234.
  for (size_t i = 0; i < sizeof(Unsigned); i++)
    u |= (Unsigned)((Unsigned)aub[i] << (8 * i));
  return u;
}

// Signed values are read as unsigned and cast, which keeps the bit pattern: FF FF FF FF becomes
// -1.
void CTStream::Read_t(SLONG &sl) {
  sl = (SLONG)ReadLE_t<ULONG>(*this);
}
void CTStream::Read_t(ULONG &ul) {
  ul = ReadLE_t<ULONG>(*this);
}
void CTStream::Read_t(SWORD &sw) {
  sw = (SWORD)ReadLE_t<UWORD>(*this);
}
void CTStream::Read_t(UWORD &uw) {
  uw = ReadLE_t<UWORD>(*this);
}
void CTStream::Read_t(SBYTE &sb) {
  sb = (SBYTE)ReadLE_t<UBYTE>(*this);
}
void CTStream::Read_t(UBYTE &ub) {
  ub = ReadLE_t<UBYTE>(*this);
}
// The bits are taken over, not converted: 1.0f is stored as 0x3F800000, the bytes 00 00 80 3F.
void CTStream::Read_t(FLOAT &f) {
  f = std::bit_cast<FLOAT>(ReadLE_t<ULONG>(*this));
}
void CTStream::Read_t(DOUBLE &d) {
  d = std::bit_cast<DOUBLE>(ReadLE_t<UQUAD>(*this));
}

// Reads a SLONG length and then that many bytes. The target is assigned last, so a failed read
// leaves its old text in place.
void CTStream::Read_t(CTString &str) {
  // Taken before the length is read, so the error points at the length field itself.
  const SLONG slAt = GetPos_t();
  SLONG slLength = 0;
  Read_t(slLength);
  // A damaged length must not turn into a huge allocation; the text has to fit in what is left.
  if (slLength < 0 || slLength > GetStreamSize() - GetPos_t()) {
    ThrowF_t("Invalid text length %d at byte %d of \"%s\"", slLength, slAt, strm_strDescription.c_str());
  }
  std::string strRead((size_t)slLength, '\0');
  Read_t(strRead.data(), slLength);
  str.str_String = std::move(strRead);
}

void CTStream::Write_t(SLONG sl) {
  WriteLE_t<ULONG>(*this, (ULONG)sl);
}
void CTStream::Write_t(ULONG ul) {
  WriteLE_t<ULONG>(*this, ul);
}
void CTStream::Write_t(SWORD sw) {
  WriteLE_t<UWORD>(*this, (UWORD)sw);
}
void CTStream::Write_t(UWORD uw) {
  WriteLE_t<UWORD>(*this, uw);
}
void CTStream::Write_t(SBYTE sb) {
  WriteLE_t<UBYTE>(*this, (UBYTE)sb);
}
void CTStream::Write_t(UBYTE ub) {
  WriteLE_t<UBYTE>(*this, ub);
}
void CTStream::Write_t(FLOAT f) {
  WriteLE_t<ULONG>(*this, std::bit_cast<ULONG>(f));
}
void CTStream::Write_t(DOUBLE d) {
  WriteLE_t<UQUAD>(*this, std::bit_cast<UQUAD>(d));
}

// The length goes first and no terminator follows, as Read_t(CTString &) expects: "AB" becomes 02
// 00 00 00 41 42.
void CTStream::Write_t(const CTString &str) {
  Write_t((SLONG)str.Length());
  Write_t(str.c_str(), str.Length());
}

static constexpr SLONG ctIDLength = 4;

// The id is checked before anything is written. An id of another length would shift what follows
// it, since GetID_t takes exactly four bytes.
void CTStream::WriteID_t(const char *strID) {
  if (strID == nullptr || std::strlen(strID) != (size_t)ctIDLength) {
    ThrowF_t("Chunk id \"%s\" written to \"%s\" is not four characters", strID ? strID : "",
             strm_strDescription.c_str());
  }
  Write_t(strID, ctIDLength);
}

CTString CTStream::GetID_t() {
  std::string strID(ctIDLength, '\0');
  Read_t(strID.data(), ctIDLength);
  return CTString(std::move(strID));
}

// With fewer than four bytes left the answer is an empty string instead of an error, so a caller
// can look for a further chunk at the end of a stream.
CTString CTStream::PeekID_t() {
  if (GetStreamSize() - GetPos_t() < ctIDLength) return CTString();
  const SLONG slPos = GetPos_t();
  CTString strID = GetID_t();
  // GetID_t has moved on by four bytes; going back lets the next read see the same id.
  SetPos_t(slPos);
  return strID;
}

// The four bytes are consumed even when they do not match.
void CTStream::ExpectID_t(const char *strID) {
  CTString strFound = GetID_t();
  if (strFound == strID) return;
  // The bytes found may be anything; keep the message printable.
  for (char &ch : strFound.str_String) {
    if (!std::isprint((unsigned char)ch)) ch = '?';
  }
  ThrowF_t("Expected ID \"%s\" but found \"%s\" in %s", strID, strFound.c_str(), strm_strDescription.c_str());
}

// Lines end at a line feed or at the end of the data, and one carriage return before the end is
// dropped: "ab\r\ncd" gives "ab" and then "cd".
void CTStream::GetLine_t(CTString &strLine) {
  if (AtEOF()) {
    ThrowF_t("Reading past the end of \"%s\" after line %d", strm_strDescription.c_str(), strm_iLineNumber);
  }
  std::string strRead;
  char ch = 0;
  // ReadBlock_t reports the end by its count, where Read_t would throw on a last line without a
  // line feed.
  while (ReadBlock_t(&ch, 1) == 1 && ch != '\n')
    strRead += ch;
  if (!strRead.empty() && strRead.back() == '\r') strRead.pop_back();
  strm_iLineNumber++;
  strLine.str_String = std::move(strRead);
}

// Writes the bare characters without a length, so Read_t(CTString &) cannot read them back. The
// text must not be null.
void CTStream::PutString_t(const char *strText) {
  Write_t(strText, (SLONG)std::strlen(strText));
}

void CTStream::PutLine_t(const char *strLine) {
  PutString_t(strLine);
  PutString_t("\n");
}

void CTStream::FPrintF_t(const char *strFormat, ...) {
  CTString str;
  va_list arg;
  va_start(arg, strFormat);
  str.VPrintF(strFormat, arg);
  va_end(arg);
  PutString_t(str.c_str());
}

// The old file is closed first, so after a failure the stream is closed and not back on its former
// file.
void CTFileStream::Open_t(const CTFileName &fnm, INDEX iMode) {
  Close();
  // The empty name is the data folder itself, which would be told as a folder.
  if (fnm.IsEmpty()) ThrowF_t("Cannot open a file without a file name");
  const CTString strPath = _pFileSystem->FullPath_t(fnm);
  // With an error code the folder test does not throw; a missing path counts as no folder and is
  // then reported by fopen.
  std::error_code ec;
  // A folder opens as a file on POSIX and then reads nonsense.
  if (std::filesystem::is_directory(strPath.str_String, ec)) {
    ThrowF_t("Cannot open file \"%s\" (it is a folder)", fnm.c_str());
  }
  // Modes other than OM_READ open an existing file for reading and writing without emptying it;
  // "r+b" fails if the file is missing.
  const char *strMode = iMode == OM_READ ? "rb" : "r+b";
  std::FILE *pFile = std::fopen(strPath.c_str(), strMode);
  if (pFile == nullptr) ThrowF_t("Cannot open file \"%s\" (%s)", fnm.c_str(), std::strerror(errno));
  // The stream owns the handle from here, so the Close after a failed seek releases it too.
  fstrm_pFile.reset(pFile);
  fstrm_fnmName = fnm;
  strm_strDescription = fnm;
  strm_iLineNumber = 0;
  if (std::fseek(pFile, 0, SEEK_END) != 0) {
    Close();
    ThrowF_t("Cannot read file \"%s\" (%s)", fnm.c_str(), std::strerror(errno));
  }
  // The size is measured once at the end of the file; GetStreamSize answers from this value, and
  // WriteBlock_t keeps it up to date.
  fstrm_slSize = (SLONG)std::ftell(pFile);
  std::fseek(pFile, 0, SEEK_SET);
}

// An existing file is emptied by "wb". The mode argument has no effect.
void CTFileStream::Create_t(const CTFileName &fnm, INDEX /*iMode*/) {
  Close();
  const CTString strPath = _pFileSystem->FullPath_t(fnm);
  const std::filesystem::path pathFolder = std::filesystem::path(strPath.str_String).parent_path();
  std::error_code ec;
  // A failure to make the folders is not reported here; it shows when fopen cannot create the
  // file.
  if (!pathFolder.empty()) std::filesystem::create_directories(pathFolder, ec);
  std::FILE *pFile = std::fopen(strPath.c_str(), "wb");
  if (pFile == nullptr) ThrowF_t("Cannot create file \"%s\" (%s)", fnm.c_str(), std::strerror(errno));
  fstrm_pFile.reset(pFile);
  fstrm_fnmName = fnm;
  strm_strDescription = fnm;
  strm_iLineNumber = 0;
  fstrm_slSize = 0;
}

void CTFileStream::Flush_t() {
  CheckOpen_t();
  if (std::fflush(fstrm_pFile.get()) != 0) {
    ThrowF_t("Cannot write to file \"%s\" (%s)", fstrm_fnmName.c_str(), std::strerror(errno));
  }
}

// The file name is kept, so CheckOpen_t can still name the file in its message.
void CTFileStream::Close() {
  fstrm_pFile.reset();
  fstrm_slSize = 0;
}

void CTFileStream::CheckOpen_t() const {
  if (!IsOpen()) ThrowF_t("File stream \"%s\" is not open", fstrm_fnmName.c_str());
}

SLONG CTFileStream::GetPos_t() const {
  CheckOpen_t();
  return (SLONG)std::ftell(fstrm_pFile.get());
}

void CTFileStream::SetPos_t(SLONG slPosition) {
  CheckOpen_t();
  if (slPosition < 0 || std::fseek(fstrm_pFile.get(), slPosition, SEEK_SET) != 0) {
    ThrowF_t("Cannot seek to byte %d of \"%s\"", slPosition, fstrm_fnmName.c_str());
  }
}

SLONG CTFileStream::GetStreamSize() const {
  CheckOpen_t();
  return fstrm_slSize;
}

SLONG CTFileStream::ReadBlock_t(void *pvBuffer, SLONG slSize) {
  CheckOpen_t();
  return (SLONG)std::fread(pvBuffer, 1, (size_t)slSize, fstrm_pFile.get());
}

void CTFileStream::WriteBlock_t(const void *pvBuffer, SLONG slSize) {
  CheckOpen_t();
  if (std::fwrite(pvBuffer, 1, (size_t)slSize, fstrm_pFile.get()) != (size_t)slSize) {
    ThrowF_t("Cannot write to file \"%s\" (%s)", fstrm_fnmName.c_str(), std::strerror(errno));
  }
  const SLONG slPos = GetPos_t();
  // Only a write that ends past the old end changes the size: in a file of 100 bytes, 8 bytes
  // written at 96 make it 104, while 8 bytes at 20 leave it at 100.
  if (slPos > fstrm_slSize) fstrm_slSize = slPos;
}

CTMemoryStream::CTMemoryStream(const CTString &strDescription) {
  strm_strDescription = strDescription;
}

void CTMemoryStream::SetBytes(std::vector<UBYTE> aubData) {
  mstrm_aubData = std::move(aubData);
  // The old position may lie outside the new data, so reading starts over.
  Rewind();
}

// A position past the end is accepted: ReadBlock_t then returns 0, and WriteBlock_t grows the data
// to reach it.
void CTMemoryStream::SetPos_t(SLONG slPosition) {
  if (slPosition < 0) ThrowF_t("Cannot seek to byte %d of \"%s\"", slPosition, strm_strDescription.c_str());
  mstrm_slPos = slPosition;
}

SLONG CTMemoryStream::ReadBlock_t(void *pvBuffer, SLONG slSize) {
  const SLONG slLeft = GetStreamSize() - mstrm_slPos;
  // Gives what is there, down to nothing: with 2 bytes left, a request for 5 returns 2.
  const SLONG slRead = slLeft <= 0 ? 0 : (slSize < slLeft ? slSize : slLeft);
  if (slRead > 0) std::memcpy(pvBuffer, mstrm_aubData.data() + mstrm_slPos, (size_t)slRead);
  mstrm_slPos += slRead;
  return slRead;
}

void CTMemoryStream::WriteBlock_t(const void *pvBuffer, SLONG slSize) {
  const size_t ctEnd = (size_t)mstrm_slPos + (size_t)slSize;
  // Overwriting inside the data keeps its length. Growing fills a gap with zeros: 4 bytes written
  // at position 12 of 10 make 16, with bytes 10 and 11 zero.
  if (ctEnd > mstrm_aubData.size()) mstrm_aubData.resize(ctEnd);
  std::memcpy(mstrm_aubData.data() + mstrm_slPos, pvBuffer, (size_t)slSize);
  mstrm_slPos += slSize;
}
