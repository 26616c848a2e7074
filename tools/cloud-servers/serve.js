// Starts one of the independent servers that the cloud's tests run against, on a loopback port:
//     node serve.js tables PORT      the table service
//     node serve.js storage PORT DIR the storage service, keeping its buckets in DIR
// PORT 0 lets the system choose a free one, with no window in which another process can take it first. It prints
// "ready PORT" once it listens, and stops when its input closes (its parent has gone) or after ten minutes.
const [kind, port, folder] = process.argv.slice(2);

function listen(server) {
    server.on('error', (error) => {
        console.error(String(error));
        process.exit(1);
    });
    server.listen(Number(port), '127.0.0.1', () => process.stdout.write(`ready ${server.address().port}\n`));
}

if (kind === 'tables') {
    const dynalite = require('dynalite');
    listen(dynalite({createTableMs: 0, deleteTableMs: 0, updateTableMs: 0}));
} else if (kind === 'storage') {
    // The storage server takes uploads in signed chunks as it takes any other, body and all; so a small door in
    // front of it reads them as the real service does: it checks each chunk's signature against the one before,
    // the final empty chunk and the decoded length, and passes the plain body on.
    const S3rver = require('s3rver');
    const http = require('http');
    const inner = new S3rver({port: 0, address: '127.0.0.1', silent: true, directory: folder});
    inner.run((error, address) => {
        if (error) {
            console.error(String(error));
            process.exit(1);
        }
        listen(http.createServer((request, response) => passOn(request, response, address.port)));
    });
} else {
    console.error('usage: serve.js tables|storage PORT [DIR]');
    process.exit(2);
}

process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
setTimeout(() => process.exit(0), 10 * 60 * 1000).unref();

// The storage server's keys, which the tests sign with.
const storageSecret = 'S3RVER';

function refuse(response, code, message) {
    response.writeHead(code === 'SignatureDoesNotMatch' ? 403 : 400, {'Content-Type': 'application/xml'});
    response.end(`<?xml version="1.0" encoding="UTF-8"?><Error><Code>${code}</Code><Message>${message}</Message></Error>`);
}

function hmac(key, text) {
    return require('crypto').createHmac('sha256', key).update(text).digest();
}

function sha256(bytes) {
    return require('crypto').createHash('sha256').update(bytes).digest('hex');
}

// The chunks of a streamed upload, checked one by one; the plain body, or the reason it is refused.
function decodeChunks(headers, body) {
    const authorization = headers['authorization'] || '';
    const credential = /Credential=([^/]+)\/(\d{8})\/([^/]+)\/([^/]+)\/aws4_request/.exec(authorization);
    const seed = /Signature=([0-9a-f]{64})/.exec(authorization);
    const time = headers['x-amz-date'];
    if (!credential || !seed || !time) return {error: 'the upload is not signed'};
    const [, , day, region, service] = credential;
    const scope = `${day}/${region}/${service}/aws4_request`;
    let key = hmac('AWS4' + storageSecret, day);
    for (const part of [region, service, 'aws4_request']) key = hmac(key, part);
    const emptyHash = sha256('');
    const pieces = [];
    let previous = seed[1];
    let at = 0;
    for (;;) {
        const end = body.indexOf('\r\n', at);
        if (end < 0) return {error: 'a chunk has no header'};
        const header = /^([0-9a-f]+);chunk-signature=([0-9a-f]{64})$/.exec(body.toString('latin1', at, end));
        if (!header) return {error: 'a chunk header is malformed'};
        const size = parseInt(header[1], 16);
        const data = body.subarray(end + 2, end + 2 + size);
        if (data.length !== size || body.toString('latin1', end + 2 + size, end + 4 + size) !== '\r\n')
            return {error: 'a chunk is cut short'};
        const text = ['AWS4-HMAC-SHA256-PAYLOAD', time, scope, previous, emptyHash, sha256(data)].join('\n');
        const expected = hmac(key, text).toString('hex');
        if (expected !== header[2]) return {error: 'a chunk signature does not match', signature: true};
        previous = expected;
        at = end + 4 + size;
        if (size === 0) break;
        pieces.push(data);
    }
    if (at !== body.length) return {error: 'bytes follow the final chunk'};
    const plain = Buffer.concat(pieces);
    if (String(plain.length) !== headers['x-amz-decoded-content-length'])
        return {error: 'the decoded length is not the one announced'};
    return {plain};
}

function passOn(request, response, innerPort) {
    const parts = [];
    request.on('data', (part) => parts.push(part));
    request.on('end', () => {
        let body = Buffer.concat(parts);
        const headers = {...request.headers};
        if ((headers['content-encoding'] || '').split(',').map((s) => s.trim()).includes('aws-chunked')) {
            if (headers['x-amz-content-sha256'] !== 'STREAMING-AWS4-HMAC-SHA256-PAYLOAD')
                return refuse(response, 'InvalidArgument', 'a chunked upload must say that it streams');
            const decoded = decodeChunks(headers, body);
            if (decoded.error)
                return refuse(response, decoded.signature ? 'SignatureDoesNotMatch' : 'IncompleteBody', decoded.error);
            body = decoded.plain;
            const rest = headers['content-encoding'].split(',').map((s) => s.trim()).filter((s) => s !== 'aws-chunked');
            if (rest.length) headers['content-encoding'] = rest.join(',');
            else delete headers['content-encoding'];
            delete headers['x-amz-decoded-content-length'];
            headers['x-amz-content-sha256'] = sha256(body);
        }
        headers['content-length'] = String(body.length);
        const forward = require('http').request(
            {host: '127.0.0.1', port: innerPort, method: request.method, path: request.url, headers},
            (answer) => {
                response.writeHead(answer.statusCode, answer.headers);
                answer.pipe(response);
            });
        forward.on('error', (error) => refuse(response, 'InternalError', String(error)));
        forward.end(body);
    });
}
